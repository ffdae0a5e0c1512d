/*
 * Puts together the interface around the board: a canvas of screens, a canvas of windows, the
 * popups canvas and an object for keyboard control. The order matters in places, since the
 * tutorial needs both the screens and the windows canvas, and the save failure messages need a
 * PlayerManager that already exists in this world. Buttons that answer the Back key are found by
 * name after their screen or popup is built, and get a BackKeyTarget.
 */
#include "app/scenes/GameScreensBuilder.h"

#include "app/scenes/GameViewBuilder.h"
#include "app/scenes/LevelSelectionScreenBuilder.h"
#include "app/scenes/MainMenuScreenBuilder.h"
#include "app/scenes/MatchFoundScreenBuilder.h"
#include "app/scenes/OfflineGamesScreenBuilder.h"
#include "app/scenes/PlayFabNicknameEnterWindowBuilder.h"
#include "app/scenes/RankingGameEndMatchWindowBuilder.h"
#include "app/scenes/ResultViewBuilder.h"
#include "app/scenes/SearchingRankGameScreenBuilder.h"
#include "app/scenes/TokensSelectionScreenBuilder.h"
#include "app/scenes/TutorialBuilder.h"
#include "engine/core/World.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/BoardKeyboardControl.h"
#include "game/menu/MainMenuScreen.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TokenPresetLoader.h"
#include "game/shell/BackKeyHandler.h"
#include "game/shell/BackKeyTarget.h"
#include "game/shell/InitChildrenAtStart.h"
#include "game/shell/InterfaceScalerRatioSetup.h"
#include "game/shell/PopupBuilders.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
namespace wb = WidgetBuilders;

namespace {

// Gives the screens and the windows canvas the same set-up, and returns the root object that the
// other builders use as parent.
GameObject& ScreensCanvas(World& world, const std::string& name, int order) {
    GameObject& root = wb::BuildCanvas(world, name, order).GetGameObject();
    root.AddComponent<InterfaceScalerRatioSetup>();
    root.AddComponent<InitChildrenAtStart>();
    return root;
}

// Expects the button directly under the popup's "Panel". A name that isn't found is passed over
// silently, so renaming a button in its builder would drop its Back key without an error.
void MarkBack(GameObject& popup, const char* button) {
    if (GameObject* found = popup.Find(std::string("Panel/") + button))
        found->AddComponent<BackKeyTarget>();
}

} // namespace

void GameScreensBuilder::Build(World& world) {
    GameObject& screens = ScreensCanvas(world, "GameScreens", SCREENS_SORTING_ORDER);
    GameViewBuilder::Build(screens);
    OfflineGamesScreenBuilder::Build(screens);
    LevelSelectionScreenBuilder::Build(screens);
    SearchingRankGameScreenBuilder::Build(screens);
    MatchFoundScreenBuilder::Build(screens);
    // The skins offered are known when the scene is built: one tile each. Back leads to the main menu.
    auto& skins = TokensSelectionScreenBuilder::Build(
        screens, TokenPresetLoader::GetTokensForPlayer(TokenPresetLoader::LoadAll()));
    // The menu is looked up when Back is used, because it is built only further down.
    skins.SetBackAction([] {
        if (MainMenuScreen* menu = MainMenuScreen::Instance())
            menu->TurnOnScreen();
    });
    // This button sits directly under the screen, not under a "Panel", so MarkBack would not find
    // it.
    if (GameObject* back = skins.GetGameObject().Find("BackButton"))
        back->AddComponent<BackKeyTarget>();
    MainMenuScreenBuilder::Build(world);

    GameObject& windows = ScreensCanvas(world, "Windows", WINDOWS_SORTING_ORDER);
    TutorialBuilder::Build(screens, windows);
    ResultViewBuilder::Build(windows);
    RankingGameEndMatchWindowBuilder::Build(windows);

    GameObject& popups = PopupBuilders::BuildPopupsCanvas(world);
    // The callback holds a handle, so a failure reported after the canvas is gone does nothing.
    // The subscription is handed to the canvas to keep. With no manager in this world, nothing is
    // followed.
    Handle<PopupsCanvas> popupsCanvas(popups.GetComponent<PopupsCanvas>());
    // The failures of this world's profile only: another game's profile tells its own players.
    if (PlayerManager* players = PlayerManager::Instance(world))
        popupsCanvas->FollowSaveFailures(
            players->OnSaveFailed.Subscribe([popupsCanvas](const std::string& why) {
                if (popupsCanvas)
                    popupsCanvas->OnSaveFailed(why);
            }));
    MarkBack(PopupBuilders::BuildOKPopup(popups).GetGameObject(), "ConfirmButton");
    // Back declines the question, so leaving the popup by key can't count as agreement.
    MarkBack(PopupBuilders::BuildYesNoPopup(popups).GetGameObject(), "DeclineButton");
    PlayFabNicknameEnterWindowBuilder::Build(popups);

    GameObject& keyboard = world.CreateObject("Keyboard");
    keyboard.AddComponent<BackKeyHandler>();
    GameObject& ring = world.CreateObject("FocusRing", &keyboard);
    auto& ringSprite = ring.AddComponent<render::SpriteRenderer>(
        render::SpriteLibrary::LoadOrPlaceholder("Sprites", "FocusRing", ""));
    ringSprite.SetSortingLayer("Arrow");
    ringSprite.SetSortingOrder(10);
    // The ring starts hidden. BoardKeyboardControl receives its sprite on the next line and so can
    // reach the object while it is inactive.
    ring.SetActive(false);
    keyboard.AddComponent<BoardKeyboardControl>().SetRing(&ringSprite);
}

} // namespace game
