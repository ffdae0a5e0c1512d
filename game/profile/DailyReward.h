#pragma once
// One reward of the fourteen-day login cycle: a token skin or an amount of crystals, with the ID the
// profile keeps while it waits to be collected.
#include "engine/render/Sprite.h"
#include "game/core/Enums.h"
#include "game/profile/TokenPreset.h"

#include <memory>
#include <string>

namespace game {

struct DailyReward {
    std::string rewardID;
    Enums::DailyRewardType dailyRewardType = Enums::DailyRewardType::Crystals;
    // The skin given by a Token reward.
    std::shared_ptr<const TokenPreset> tokenPreset;
    // The configured crystals of a Crystals reward.
    int reward = 0;
    // Shown for a Token reward.
    std::string description;

    int GetCrystalsRewardAmount(bool isDoubled) const { return isDoubled ? 2 * reward : reward; }
    // What a tile and the popup say: a skin's description, otherwise the crystals (doubled when asked).
    std::string GetRewardDescription(bool doubled) const;
    // The skin's picture, or the currency atlas's icon named after the reward type ("Crystals").
    std::shared_ptr<engine::render::Sprite> GetRewardIcon() const;
    // The ID of the skin a Token reward gives; empty for crystals or a reward without a skin.
    const std::string& TokenID() const {
        static const std::string none;
        return tokenPreset ? tokenPreset->id : none;
    }
};

} // namespace game
