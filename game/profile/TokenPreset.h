#pragma once
// One token skin as the game's content describes it (assets/TokensPresets/*.json): its ID, picture,
// price and how it is obtained. Read-only once loaded.
#include "engine/render/Sprite.h"
#include "game/core/Color.h"

#include <memory>
#include <string>

namespace game {

struct TokenPreset {
    // Stored in the profile; also the name of the skin's picture in the token sheet (Tokens/<id>.svg).
    std::string id;
    std::shared_ptr<engine::render::Sprite> skin;
    // Price in crystals of a skin that is sold.
    int cost = 0;
    // Won only as a daily login reward; never sold.
    bool isDailyRewardToken = false;
    // Never sold; every profile owns it.
    bool isPremiumToken = false;
    // The colour the match uses for this skin's side (glows, texts).
    Color tokenColor;
    // The day of the login streak that gives a daily-reward skin (1 to 14); 0 for the others.
    int rewardDay = 0;
};

} // namespace game
