/*
 * Builds the waiting overlay on its own canvas and connects it to the connection, app pause and
 * match state. The root's control group starts invisible and lets input through, while the veil,
 * plate and icon sit beneath it. LoadingSpinner receives those objects and two callbacks: one
 * subscribes it to the events and passes on the current connection state, the other answers
 * whether a ranked match is running. The callbacks look up the managers when they run, not when
 * the overlay is built.
 */
#include "app/scenes/LoadingSpinnerBuilder.h"

#include "engine/ui/ControlGroup.h"
#include "engine/ui/Image.h"
#include "game/match/GameManager.h"
#include "game/profile/TimeWatcher.h"
#include "game/services/InternetConnectionManager.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/LoadingSpinner.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace wb = WidgetBuilders;

namespace {
// Dim enough to say "wait", light enough that the menu behind still reads.
constexpr Color VEIL{0, 0, 0, 0.35f};
// The 200 icon centred on the 300 plate leaves a margin of 50 on each side.
constexpr Vec2 PLATE_SIZE{300, 300};
constexpr Vec2 ICON_SIZE{200, 200};
} // namespace

LoadingSpinner& LoadingSpinnerBuilder::Build(World& world) {
    GameObject& canvas = wb::BuildCanvas(world, "LoadingSpinnerCanvas", SORTING_ORDER).GetGameObject();
    canvas.AddComponent<InterfaceScalerRatioSetup>();
    GameObject& root = wb::BuildStretched(canvas, "LoadingSpinner").GetGameObject();
    auto& group = root.AddComponent<ControlGroup>();
    // Alpha alone would not be enough: the veil beneath still covers the screen, and an invisible
    // one would swallow taps meant for the menu. Both settings have to change together when the
    // spinner is shown.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);

    GameObject& spinner = wb::BuildStretched(root, "Spinner").GetGameObject();
    // Unlike the plate and the icon, this image stays a raycast target, since it is what stops
    // taps from reaching the screens behind.
    spinner.AddComponent<Image>().SetColor(VEIL);
    // A plate of its own, so the icon reads the same over whatever it stands on.
    GameObject& plate = wb::BuildRect(spinner, "Plate", PLATE_SIZE).GetGameObject();
    auto& plateImage = plate.AddComponent<Image>();
    plateImage.SetSprite("PopupPanel");
    plateImage.SetType(Image::Type::Sliced);
    plateImage.SetRaycastTarget(false);
    GameObject& icon = wb::BuildRect(plate, "Icon", ICON_SIZE).GetGameObject();
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.SetSprite("Spinner");
    iconImage.SetPreserveAspect(true);
    iconImage.SetRaycastTarget(false);

    auto& loadingSpinner = root.AddComponent<LoadingSpinner>();
    loadingSpinner.SetParts(&spinner, &icon);
    // These are designated initialisers, so the callbacks must stay in the order in which the
    // fields are declared.
    loadingSpinner.SetLinks({
        .follow =
            [](LoadingSpinner& self, SubscriptionBag& bag) {
                // The handlers hold a reference to the spinner, so the bag that keeps the
                // subscriptions must not outlive it. When a manager is absent, its events are
                // skipped and the rest still works.
                if (InternetConnectionManager* connection =
                        InternetConnectionManager::Instance(self.GetWorld()))
                    bag += connection->OnInternetConnectionStatusChanged.Subscribe(
                        [&self](bool available) { self.RefreshSpinner(available); });
                if (TimeWatcher* watcher = TimeWatcher::Instance(self.GetWorld())) {
                    bag += watcher->OnAppGoPause.Subscribe([&self] { self.OnAppGoPause(); });
                    bag += watcher->OnAppGoUnpause.Subscribe([&self] { self.OnAppGoUnpause(); });
                }
                // The event reports changes only. Without this call, a spinner that starts
                // following while already offline would not learn of it until the connection next
                // changed.
                self.RefreshSpinner(InternetConnectionManager::IsOnline());
            },
        .rankedMatchRunning =
            [] {
                // With no GameManager present the answer is simply no.
                const GameManager* game = GameManager::Instance();
                return game && game->IsDuringRankingMatch();
            },
    });
    return loadingSpinner;
}

} // namespace game
