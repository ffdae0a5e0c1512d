#pragma once
// The daily login window, on a canvas of its own above the screens and the leaderboards and below the
// settings and the popups (the "Reward!" popup comes over it):
//
//   DailyRewardsCanvas               canvas (InitChildrenAtStart)
//     DailyLoginWindow               DailyLoginWindow, control group; Backdrop (closes it)
//       Panel/Title, Panel/CloseButton
//       Panel/Days/Day1..Day14       RewardTile + Animator: Glow, DayText, RewardIcon, Checkmark,
//                                    RewardDetailText (days 7 and 14 twice as wide)
//       Panel/TimerArea/TimerText    "Next reward in HH:MM:SS"
//       Panel/CollectArea/CollectButton
namespace engine {
class World;
}

namespace game {

class DailyLoginWindow;

class DailyLoginWindowBuilder {
public:
    static constexpr int SORTING_ORDER = 57;

    DailyLoginWindowBuilder() = delete;
    // Call inside the scene's creation batch.
    static DailyLoginWindow& Build(engine::World& world);
};

} // namespace game
