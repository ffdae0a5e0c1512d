// The program's scenes built and stepped headless, as the game builds them: the start-up flow, the
// board's layout and a match played on it by taps, and the gallery's sounds and art.
#include "app/scenes/Scenes.h"

#include "app/scenes/GalleryBuilder.h"
#include "app/scenes/GalleryController.h"
#include "app/scenes/GameSceneBuilder.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/AudioMixer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/audio/GameSounds.h"
#include "game/core/BoardGeometry.h"
#include "game/core/BoardNotation.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/shell/SceneLoader.h"
#include "tests/ui/ShellTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::physics::Layers;
using engine::render::SpriteRenderer;

// Builds the program's scenes without a window, moves time forward in steps and looks objects up
// by their path to check what stands on screen. The constructor only registers the scenes, so a
// test has to load the one it needs before it finds or taps anything. Input goes in as taps on
// world points or on named controls, and results are read back from the running game: the scene
// loader, the board in its text notation, the audio device's history and the gallery's controller.
class AppScenes : public testing::ShellTest {
protected:
    AppScenes() {
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }

    // The way a sprite's "down" points after its object's rotation (counter-clockwise degrees).
    static Vec2 PointingOf(const GameObject& object) {
        // At rotation 0 this gives (0, -1), straight down; at 90 degrees it gives (1, 0), to the
        // right, as a counter-clockwise quarter turn should.
        const float radians = object.Rotation() * 3.14159265f / 180.0f;
        return {std::sin(radians), -std::cos(radians)};
    }
};

TEST_F(AppScenes, SplashForThreeSecondsThenTheCoverRevealsTheGameScene) {
    // Starts at -1 so that the later comparison with Scenes::GAME can pass only if the loader has
    // raised its event.
    int sceneLoaded = -1;
    LoadScene(Scenes::START);
    auto sub = SceneLoader::Instance()->OnSceneLoaded.Subscribe([&](int i) { sceneLoaded = i; });
    EXPECT_TRUE(Visible("Splash/Logo"));
    EXPECT_TRUE(Hidden("SceneLoader/Cover"));
    // This step and the next one bracket the three seconds: at 2.9 s the splash still stands and
    // no load has begun, at 3.1 s the load is under way.
    StepSeconds(2.9f);
    EXPECT_TRUE(Visible("Splash/Logo"));
    EXPECT_FALSE(SceneLoader::Instance()->NextSceneIsLoading());
    StepSeconds(0.2f);
    EXPECT_TRUE(SceneLoader::Instance()->NextSceneIsLoading());
    StepSeconds(1.5f); // the cover's fade-in, then the load behind it
    EXPECT_EQ(GetWorld().ActiveSceneIndex(), Scenes::GAME);
    EXPECT_EQ(sceneLoaded, Scenes::GAME);
    // Asks the world directly because a missing object is the expected result here, and this
    // lookup answers it with null.
    EXPECT_EQ(GetWorld().Find("Splash"), nullptr);
    // The cover has to outlive the change of scene: at 4.6 s the game scene is already active
    // behind it, and by 5.8 s it is gone.
    EXPECT_TRUE(Visible("SceneLoader/Cover"));
    StepSeconds(1.2f);
    EXPECT_TRUE(Hidden("SceneLoader/Cover"));
    EXPECT_TRUE(Visible("Board/Cells/R0C0"));
    EXPECT_TRUE(Visible("Board/Cells/R5C6"));
    // The game scene opens on the main menu.
    EXPECT_TRUE(Tappable("MainMenu/MainMenuScreen/OfflineButton"));
    EXPECT_TRUE(HasText("MainMenu/MainMenuScreen/OfflineButton", "Offline"));
}

TEST_F(AppScenes, TheBoardFollowsItsGeometryAndEveryPieceIsOnItsLayers) {
    LoadScene(Scenes::GAME);
    for (int r = 0; r < GameSceneBuilder::ROWS; ++r)
        for (int c = 0; c < GameSceneBuilder::COLUMNS; ++c) {
            GameObject& cell = Find("Board/Cells/" + BoardBuilder::CellName(r, c));
            // Cells are one unit apart and centred on the origin: R0C0 lies at (-3, 2.5) and R5C6
            // at (3, -2.5). Whole and half numbers are exact in a float, so no tolerance is
            // needed.
            EXPECT_EQ(cell.Position().XY(), Vec2(c - 3.0f, 2.5f - r)) << r << "," << c;
            EXPECT_EQ(cell.Layer(), Layers::FIELD);
            EXPECT_EQ(cell.GetComponent<SpriteRenderer>()->SortingLayerName(), "Field");
            ASSERT_NE(cell.GetComponent<engine::physics::CircleCollider2D>(), nullptr);
        }

    std::vector<GameObject*> arrows;
    for (GameObject* group : Find("Board/Arrows").Children())
        for (GameObject* arrow : group->Children())
            arrows.push_back(arrow);
    // One arrow for each end of the 6 rows and 7 columns: 2 * (6 + 7) = 26. It is an assertion
    // that stops the test because the loop below uses the same index for the geometry's list.
    ASSERT_EQ(arrows.size(), 26u);
    std::set<std::string> names;
    const auto& geometry = BoardGeometry::Standard();
    for (size_t i = 0; i < arrows.size(); ++i) {
        const Move& move = geometry.GetArrows()[i].move;
        const GameObject& arrow = *arrows[i]; // the scene keeps the arrows' fixed order
        EXPECT_EQ(arrow.Path(), BoardBuilder::ArrowPath(move));
        names.insert(arrow.Name());
        const Vec2 first = BoardBuilder::CellCentre(move.firstFieldCoords.x, move.firstFieldCoords.y);
        // The arrow above column 3 stands at (0, 3.5) and its first cell at (0, 2.5), so the
        // difference is (0, -1), which is where an unrotated sprite points.
        const Vec2 towardsBoard = first - arrow.Position().XY();
        // A length of 1 puts the arrow right next to its first cell, and makes the vector
        // comparable, part by part, with the unit vector from PointingOf.
        EXPECT_NEAR(towardsBoard.Length(), 1.0f, 1e-5f) << arrow.Name();
        const Vec2 pointing = PointingOf(arrow);
        EXPECT_NEAR(pointing.x, towardsBoard.x, 1e-4f) << arrow.Name() << " points the wrong way";
        EXPECT_NEAR(pointing.y, towardsBoard.y, 1e-4f) << arrow.Name() << " points the wrong way";
        EXPECT_EQ(arrow.Layer(), Layers::ARROW);
        EXPECT_EQ(arrow.GetComponent<SpriteRenderer>()->SortingLayerName(), "Arrow");
    }
    // The set drops duplicates, so a full count means that no two arrows share a name.
    EXPECT_EQ(names.size(), 26u);
}

TEST_F(AppScenes, TheCameraShowsTheWholeBoardWidthOnEveryScreen) {
    // Width to height is about 0.56, 0.46 and 0.75, so both a narrower and a wider screen than
    // 9:16 are tried.
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{1080, 2340}, Vec2{1536, 2048}}) {
        // Each shape gets a fresh start, with the size set before the scene is loaded.
        Restart();
        SetScreenSize(screen);
        LoadScene(Scenes::GAME);
        const auto* camera = engine::render::Camera::Main(GetWorld());
        ASSERT_NE(camera, nullptr);
        const engine::Rect view = camera->ViewRect(screen);
        EXPECT_GE(view.width, GameSceneBuilder::BOARD_WIDTH - 1e-3f) << screen.x << "x" << screen.y;
        // The outermost arrows and the top and bottom rows of arrows are in view.
        for (const char* path :
             {"Board/Arrows/LeftRow/LeftRow0", "Board/Arrows/RightRow/RightRow5",
              "Board/Arrows/TopColumn/TopColumn0", "Board/Arrows/BottomColumn/BottomColumn6"})
            EXPECT_TRUE(Visible(path)) << screen.x << "x" << screen.y;
    }
}

TEST_F(AppScenes, TapsOnArrowsAndCellsPlayATwoPlayerMatchOnTheBoard) {
    LoadScene(Scenes::GAME);
    // The screens' containers show every screen for the first frame; a player is never faster.
    StepFrames(2);
    // Starts the match directly, without going through the menu's buttons.
    GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
    // Player 1 from the top of column 3, player 2 by tapping the bottom-right cell, player 1 from the left
    // of row 0.
    TapWorld({0, 3.5f});
    StepSeconds(1.5f);
    // By the layout x = c - 3, y = 2.5 - r, this point is the centre of R5C6, a cell and not an
    // arrow.
    TapWorld({3, -2.5f});
    StepSeconds(1.5f);
    // One unit to the left of R0C0, where the arrow of row 0 stands.
    TapWorld({-4, 2.5f});
    StepSeconds(1.5f);
    // Rows are written from the top. The first piece went down column 3 to row 5, the red one
    // stayed in the corner cell that was tapped, and the last crossed row 0 to column 6.
    EXPECT_EQ(BoardNotation::Format(GameboardManager::Instance()->ToBoard()),
              "......Y/......./......./......./......./...Y..R");
}

TEST_F(AppScenes, EverySoundButtonPlaysItsClipInItsGroup) {
    // The cast to a reference throws if another kind of device is current, so the test cannot go
    // on without a history to read.
    auto& device =
        dynamic_cast<engine::platform::SilentAudioDevice&>(engine::platform::AudioDevice::Current());
    device.ClearHistory();
    LoadScene(Scenes::GALLERY);
    Tap("Gallery/Tabs/ArtAndSound");
    device.ClearHistory(); // the tab's own click
    std::vector<std::string> expected;
    // The order in which the clips are walked is also the order expected in both records checked
    // below.
    for (const auto& [name, clip] : GameSounds::Load()->Clips()) {
        (void)clip;
        Tap("Gallery/ArtAndSound/Sounds/" + name);
        expected.push_back(name);
    }
    // Equal counts mean one sound for each tap, and keep the index below within the history.
    ASSERT_EQ(device.History().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& played = device.History()[i];
        EXPECT_EQ(played.clip, expected[i]);
        // The music clip alone is expected to loop and to play in the music group; the others play
        // once in the sounds group.
        const bool music = expected[i] == GameSounds::MUSIC_CLIP;
        EXPECT_EQ(played.group, music ? engine::platform::AudioMixer::MUSIC_GROUP
                                      : engine::platform::AudioMixer::SOUNDS_GROUP);
        EXPECT_EQ(played.loop, music) << played.clip;
    }
    EXPECT_EQ(Get<GalleryController>("GalleryController").Played(), expected);
}

TEST_F(AppScenes, TheGalleryShowsEveryPictureOfTheArtSetAndReadableRichText) {
    LoadScene(Scenes::GALLERY);
    const auto art = GalleryBuilder::ArtSet();
    // The set named in the README is there at least: board, interface and the two currency icons.
    for (const char* must : {"Sprites/Arrow", "Sprites/Cell", "Sprites/SplashLogo", "Tokens/YellowToken",
                             "Tokens/RedToken", "Icons/Crystals", "Icons/RankingPoints"})
        EXPECT_NE(std::find(art.begin(), art.end(), must), art.end()) << must;
    GameObject& content = Find("Gallery/ArtAndSound/Art/Viewport/Content");
    // The tiles are matched to the art set by position, so the counts must agree before the loop
    // indexes the children.
    ASSERT_EQ(content.Children().size(), art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        auto* picture = content.Children()[i]->Find("Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetComponent<engine::ui::Image>()->Sprite(), art[i]);
    }
    EXPECT_TRUE(HasText("Gallery/Widgets/RichText/Text",
                        "Yellow moves first, red answers.\nWin 25 [Crystals] and 10 [RankingPoints]"));
}

} // namespace
} // namespace game
