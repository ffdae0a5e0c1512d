/*
 * Builds the skins and crystals corner of the gallery and runs it on a profile made in memory.
 * Build creates the widgets and stores them as handles in a component on an object of its own.
 * Awake gives the PlayerManager the demonstration player, and Start subscribes to the buttons, so
 * the handles must be set by then. Clicks that add or spend go to the manager's current player,
 * while purchases are counted here from the price button's event.
 */
#include "app/scenes/GalleryProfileDemo.h"

#include "app/scenes/CurrencyWidgetsBuilder.h"
#include "app/scenes/SceneColors.h"
#include "app/scenes/TokensSelectionScreenBuilder.h"
#include "engine/core/World.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TokenPresetLoader.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

#include <fmt/format.h>
#include <memory>

namespace game {

using namespace engine;
namespace wb = WidgetBuilders;

namespace {
// Above the gallery, below the popups.
constexpr int SKINS_SORTING_ORDER = 10;
// Used for both the button texts and the click handlers, so a button can't announce one amount and
// apply another.
constexpr int ADDED = 25;
constexpr int SPENT = 10;
constexpr int PRICE = 100;
} // namespace

// Static, but a member, so it can fill the component's private handles directly. The component
// comes last because it needs the finished widgets.
void GalleryProfileDemo::Build(World& world, GameObject& galleryCanvas, GameObject& popupsCanvas) {
    auto& skins = wb::BuildTextButton(galleryCanvas, "SkinsButton", "Skins", {220, 100}, {-400, 880});
    // Right of the title, left of the settings gear.
    auto& crystals = wb::BuildTextButton(galleryCanvas, "CrystalsButton", "Crystals", {200, 100}, {290, 880},
                                         "ButtonSecondary");
    for (ButtonWithText* b : {&skins, &crystals})
        if (auto* label = b->GetLabel())
            label->SetBestFit(true, 20, 40);

    auto& skinsCanvas = wb::BuildCanvas(world, "SkinsCanvas", SKINS_SORTING_ORDER);
    auto& screen = TokensSelectionScreenBuilder::Build(
        skinsCanvas.GetGameObject(), TokenPresetLoader::GetTokensForPlayer(TokenPresetLoader::LoadAll()));

    auto& window =
        PopupBuilders::BuildWindow<CrystalsWindow>(popupsCanvas, "CrystalsWindow", {900, 860}, "Crystals");
    // Depends on the child name that PopupBuilders gives a window's panel; the two must change
    // together.
    GameObject& panel = *window.GetGameObject().Find("Panel");
    CurrencyWidgetsBuilder::BuildCurrencyPanel(panel, "CurrencyPanel", {0, 220});
    auto& add = wb::BuildTextButton(panel, "Add", fmt::format("+{}", ADDED), {300, 120}, {-170, 50});
    auto& spend = wb::BuildTextButton(panel, "Spend", fmt::format("-{}", SPENT), {300, 120}, {170, 50},
                                      "ButtonSecondary");
    auto& buy = CurrencyWidgetsBuilder::BuildCurrencyCostButton(panel, "Buy", PRICE, {640, 130}, {0, -110});
    auto& bought = wb::BuildLabel(panel, "Bought", "Bought: 0", 46, {800, 70}, {0, -215});
    bought.SetColor(SceneColors::INK);
    auto& close = wb::BuildTextButton(panel, "Close", "Close", {320, 120}, {0, -330}, "ButtonSecondary");

    auto& demo = world.CreateObject("GalleryProfileDemo").AddComponent<GalleryProfileDemo>();
    demo._skinsButton = &skins;
    demo._crystalsButton = &crystals;
    demo._addButton = &add;
    demo._spendButton = &spend;
    demo._closeButton = &close;
    demo._buyButton = &buy;
    demo._boughtLabel = &bought;
    demo._screen = &screen;
    demo._window = &window;
}

// Uses none of the handles that Build assigns, so it does not matter whether they are set yet.
// Without a manager, no demonstration profile is installed.
void GalleryProfileDemo::Awake() {
    // A profile of its own, rich enough to show every state of a skin, and never written to the store.
    auto* manager = PlayerManager::Instance();
    if (!manager)
        return;
    auto player = std::make_unique<Player>();
    // Comes before the balance and the skin are changed, so that neither change can reach the
    // store.
    player->ForbidSaving(true);
    // Adds the difference to the target, not the target itself: a player starting with 200 would
    // get 1050 and end at 1250. The result doesn't depend on the starting balance a new player is
    // given.
    player->GetCrystals().AddCurrency(DEMO_CRYSTALS - player->GetCrystals().GetCurrencyAmount());
    player->SaveToken(DEMO_OWNED_SKIN);
    // The manager takes ownership here; the local pointer is empty afterwards.
    manager->SetPlayer(std::move(player));
}

// The helper takes a plain function pointer, so the actions can't capture anything and must reach
// the component through their argument. That argument comes from a handle checked at each click,
// which keeps a late click from touching a destroyed component.
void GalleryProfileDemo::Start() {
    const auto on = [this](const Handle<ButtonWithText>& button, void (*action)(GalleryProfileDemo&)) {
        if (!button)
            return;
        Handle<GalleryProfileDemo> self(this);
        _wiring += button->OnClickAction.Subscribe([self, action] {
            if (self)
                action(*self);
        });
    };
    on(_skinsButton, [](GalleryProfileDemo& d) {
        if (d._screen)
            d._screen->ShowTokenSelectionScreen();
    });
    on(_crystalsButton, [](GalleryProfileDemo& d) {
        if (d._window)
            d._window->ShowWindow();
    });
    on(_closeButton, [](GalleryProfileDemo& d) {
        if (d._window)
            d._window->CloseWindow();
    });
    // The manager is looked up at the click, so the amount goes to whichever player it holds then.
    on(_addButton, [](GalleryProfileDemo&) {
        if (auto* m = PlayerManager::Instance())
            m->AddCurrency(Enums::CurrencyType::Crystals, ADDED);
    });
    on(_spendButton, [](GalleryProfileDemo&) {
        if (auto* m = PlayerManager::Instance())
            m->SpendCurrency(Enums::CurrencyType::Crystals, SPENT);
    });
    // Listens for the spending, not the click, so a click that spends nothing is not counted. The
    // amount passed is ignored: one event is one purchase.
    if (_buyButton) {
        Handle<GalleryProfileDemo> self(this);
        _wiring += _buyButton->OnCurrencySpent.Subscribe([self](int) {
            if (!self)
                return;
            ++self->_bought;
            if (self->_boughtLabel)
                self->_boughtLabel->SetText(fmt::format("Bought: {}", self->_bought));
        });
    }
}

} // namespace game
