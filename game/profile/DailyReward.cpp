/*
 * Picks a reward's text and picture by its type.
 */
#include "game/profile/DailyReward.h"

#include "game/profile/SpritesLoaderManager.h"

namespace game {

std::string DailyReward::GetRewardDescription(bool doubled) const {
    // A Token reward without a description falls through to the number, which is "0" when no
    // crystals are configured.
    if (dailyRewardType == Enums::DailyRewardType::Token && !description.empty())
        return description;
    return std::to_string(GetCrystalsRewardAmount(doubled));
}

std::shared_ptr<engine::render::Sprite> DailyReward::GetRewardIcon() const {
    // A Token reward without a preset has no picture, so callers must expect null.
    if (dailyRewardType == Enums::DailyRewardType::Token)
        return tokenPreset ? tokenPreset->skin : nullptr;
    SpritesLoaderManager* sprites = SpritesLoaderManager::Instance();
    return sprites ? sprites->LoadIcon(std::string(Enums::GetEnumName(dailyRewardType))) : nullptr;
}

} // namespace game
