// The board's click sounds in the game scene: an arrow always clicks positively, a cell positively
// when the token can go there and negatively when it cannot, both on the board's own source.
#include "app/scenes/Scenes.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/AudioSource.h"
#include "game/match/GameManager.h"
#include "game/match/MatchData.h"
#include "tests/ui/ShellTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::platform::AudioDevice;
using engine::platform::SilentAudioDevice;

class BoardSoundsTest : public testing::ShellTest {
protected:
    BoardSoundsTest() : _device(std::make_shared<SilentAudioDevice>()) {
        AudioDevice::SetCurrent(_device);
        RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
    }
    ~BoardSoundsTest() override { AudioDevice::SetCurrent(nullptr); }

    // What the board's source played since the last call (it plays at a volume of its own here).
    std::vector<std::string> BoardClicks() {
        std::vector<std::string> out;
        _landings = 0;
        for (const auto& p : _device->History()) {
            if (p.volume == BOARD_VOLUME)
                out.push_back(p.clip);
            if (p.clip == "DropPiece" && p.group == engine::platform::AudioMixer::SOUNDS_GROUP)
                ++_landings;
        }
        _device->ClearHistory();
        return out;
    }

    static constexpr float BOARD_VOLUME = 0.5f;
    int _landings = 0; // tokens that landed with their sound, in the sound-effects group
    std::shared_ptr<SilentAudioDevice> _device;
};

TEST_F(BoardSoundsTest, ArrowsClickPositivelyAndUnreachableCellsNegativelyOnTheBoardSource) {
    LoadScene(Scenes::GAME);
    Get<engine::platform::AudioSource>("SoundsManager/GameInteractionAudio").volume = BOARD_VOLUME;
    // The screens' containers show every screen for the first frame; a player is never faster.
    StepFrames(2);
    GameManager::Instance()->StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None));
    BoardClicks();

    TapWorld({0, 3.5f}); // the arrow over column 3: the token lands at the bottom
    StepSeconds(1.5f);
    EXPECT_EQ(BoardClicks(), std::vector<std::string>{"PositiveClick1"});
    EXPECT_EQ(_landings, 1);

    TapWorld({0, 0.5f}); // row 2, column 3: no arrow can put a token there
    StepSeconds(0.5f);
    EXPECT_EQ(BoardClicks(), std::vector<std::string>{"NegativeClick"});

    TapWorld({0, 1.5f}); // row 1, column 3: the top arrow's token would land at row 4, not here
    StepSeconds(0.5f);
    EXPECT_EQ(BoardClicks(), std::vector<std::string>{"NegativeClick"});

    TapWorld({0, -1.5f}); // row 4, column 3: right above the token, reachable from the top
    StepSeconds(1.5f);
    EXPECT_EQ(BoardClicks(), std::vector<std::string>{"PositiveClick1"});
}

} // namespace
} // namespace game
