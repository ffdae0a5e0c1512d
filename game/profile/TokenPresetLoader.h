#pragma once
// Reads the token skins from the assets folder (one JSON file per skin under TokensPresets/, in the
// order of their file names) and answers which of them the player is offered.
//
// A file that is malformed, or whose skin is wrong (no ID, a price missing on a sold skin, no picture,
// an ID already taken...), is named in an error and skipped; so is a missing basic or premium skin.
// Loading never throws for bad content: the game starts with the skins it could read.
#include "game/profile/TokenPreset.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TokenPresetLoader {
public:
    TokenPresetLoader() = delete;

    // Every readable preset in `folder` (relative to the assets folder), in file-name order.
    static std::vector<TokenPreset> LoadAll(std::string_view folder = "TokensPresets");
    // One preset from its JSON; throws std::invalid_argument naming the fault.
    static TokenPreset FromJson(const nlohmann::json& data);
    // The skins the player may see: all but the opponent's red one, in the given order.
    static std::vector<TokenPreset> GetTokensForPlayer(const std::vector<TokenPreset>& presets);
};

} // namespace game
