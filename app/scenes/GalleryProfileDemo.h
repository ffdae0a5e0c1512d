#pragma once
// The gallery's corner for the profile's widgets: a "Skins" button that opens the skins screen and a
// "Crystals" button that opens a window with the crystal panel, buttons that add and spend crystals, and
// a button with a price. They work on a demonstration profile that is never saved, so trying them out
// never touches the player's own profile.
//
//   Gallery/SkinsButton, Gallery/CrystalsButton
//   SkinsCanvas/TokensSelectionScreen/...
//   PopupsCanvas/CrystalsWindow/Panel/{CurrencyPanel, Add, Spend, Buy, Bought, Close}
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "game/menu/TokensSelectionScreen.h"
#include "game/profile/ButtonWithCurrencyCost.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/WindowBehaviour.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace game {

// The window of the crystal widgets (a window class is a single instance, so it has its own).
class CrystalsWindow : public WindowBehaviour<CrystalsWindow> {};

class GalleryProfileDemo : public engine::Component {
public:
    // The demonstration profile's balance, and the skins it owns beside the basic ones.
    static constexpr int DEMO_CRYSTALS = 1250;
    static constexpr const char* DEMO_OWNED_SKIN = "MintToken";

    // Builds the buttons into the gallery's canvas, the skins screen on a canvas of its own and the
    // crystals window on the popups canvas, and the component that wires them.
    static void Build(engine::World& world, engine::GameObject& galleryCanvas,
                      engine::GameObject& popupsCanvas);

    int BoughtCount() const { return _bought; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<ButtonWithText> _skinsButton, _crystalsButton, _addButton, _spendButton, _closeButton;
    engine::Handle<ButtonWithCurrencyCost> _buyButton;
    engine::Handle<engine::ui::Label> _boughtLabel;
    engine::Handle<TokensSelectionScreen> _screen;
    engine::Handle<CrystalsWindow> _window;
    engine::SubscriptionBag _wiring;
    int _bought = 0;
};

} // namespace game
