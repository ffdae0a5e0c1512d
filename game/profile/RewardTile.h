#pragma once
// One day of the login cycle in the daily login window: "Day N", the reward's picture and what it gives,
// a checkmark once collected, and, while the day's reward waits, the waiting-reward animation (the
// animator's "IsRewardToCollect" enters "Waiting": the glow pulses and the tile breathes). A skin not won
// yet is a dark silhouette.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/Enums.h"
#include "game/profile/DailyReward.h"

namespace game {

class RewardTile : public engine::Component {
public:
    static constexpr const char* IS_REWARD_TO_COLLECT = "IsRewardToCollect";
    static constexpr const char* IDLE_STATE = "Idle";
    static constexpr const char* WAITING_STATE = "Waiting";

    struct Parts {
        engine::ui::Label* dayText = nullptr;
        engine::ui::Label* rewardDetailText = nullptr;
        engine::ui::Image* rewardIcon = nullptr;
        engine::ui::Image* checkmark = nullptr;
        // Shown and pulsing while the reward waits.
        engine::ui::Image* glow = nullptr;
    };
    // Set by whoever builds the tile, before it wakes; the animator is on the tile's own object.
    void SetParts(const Parts& parts);

    void SetupTile(Enums::LoginDay day, const DailyReward& reward);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void PlayWaiting(bool waiting);

    engine::Handle<engine::ui::Label> _dayText;
    engine::Handle<engine::ui::Label> _rewardDetailText;
    engine::Handle<engine::ui::Image> _rewardIcon;
    engine::Handle<engine::ui::Image> _checkmark;
    engine::Handle<engine::ui::Image> _glow;
    engine::Handle<engine::ui::Animator> _animator;
};

} // namespace game
