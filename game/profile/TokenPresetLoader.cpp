/*
 * Reads skin descriptions from JSON and rejects those whose fields contradict each other. LoadAll
 * registers FromJson as the resource loader for TokenPreset, loads each listed file through it and
 * passes over files that give no preset. It then drops repeated IDs and reports required skins
 * that are absent, while GetTokensForPlayer filters a finished list.
 */
#include "game/profile/TokenPresetLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "game/core/Constants.h"
#include "game/profile/ContentFields.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace game {

namespace {

using nlohmann::json;

using ContentFields::IsValidId;

// Returns 0 to 15, or -1 for a character that is not a hexadecimal digit; "f" and "F" both give
// 15. The cast to unsigned char is needed because tolower is undefined for negative values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
Color ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument("\"tokenColor\" must be \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text +
                                    "\"");
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position i. "#FF8000" has 7 characters, so i is 0, 2
    // and 4, giving 255, 128 and 0, or about 1, 0.5 and 0. The length check above keeps i + 2
    // inside the text and i / 2 at 3 or less.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            throw std::invalid_argument("\"tokenColor\" is not a hexadecimal colour: \"" + text + "\"");
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

// Reads the fields first, then checks them against each other, and loads the picture last, so a
// preset with contradictory fields costs no picture load.
TokenPreset TokenPresetLoader::FromJson(const json& data) {
    if (!data.is_object())
        throw std::invalid_argument("a token preset is a JSON object");
    TokenPreset preset;
    preset.id = ContentFields::Field<std::string>(data, "id", "");
    if (!IsValidId(preset.id))
        throw std::invalid_argument("\"id\" must be 1 to 64 letters, digits or underscores, got \"" +
                                    preset.id + "\"");
    preset.cost = ContentFields::Field<int>(data, "cost", 0);
    preset.isDailyRewardToken = ContentFields::Field<bool>(data, "isDailyRewardToken", false);
    preset.isPremiumToken = ContentFields::Field<bool>(data, "isPremiumToken", false);
    preset.tokenColor = ParseColor(ContentFields::Field<std::string>(data, "tokenColor", "#FFFFFF"));
    preset.rewardDay = ContentFields::Field<int>(data, "rewardDay", 0);

    // The two basic skins are exempt from the price rule below and may cost 0.
    const bool basic =
        preset.id == Constants::YELLOW_BASIC_TOKEN_ID || preset.id == Constants::RED_BASIC_TOKEN_ID;
    if (preset.cost < 0)
        throw std::invalid_argument("\"cost\" must not be negative");
    if (preset.isDailyRewardToken && preset.isPremiumToken)
        throw std::invalid_argument("a skin is a daily reward or the premium skin, not both");
    // Works both ways: the premium flag on another ID is rejected, and so is the premium ID
    // without the flag.
    if (preset.isPremiumToken != (preset.id == Constants::PREMIUM_TOKEN_ID))
        throw std::invalid_argument("only \"" + std::string(Constants::PREMIUM_TOKEN_ID) +
                                    "\" is the premium skin");
    // The default of 0 is outside the range, so a daily-reward skin whose day was left out is
    // rejected rather than never given.
    if (preset.isDailyRewardToken &&
        (preset.rewardDay < 1 || preset.rewardDay > Constants::MAX_LOGIN_DAY_NUMBER))
        throw std::invalid_argument("a daily-reward skin needs \"rewardDay\" from 1 to " +
                                    std::to_string(Constants::MAX_LOGIN_DAY_NUMBER));
    if (!preset.isDailyRewardToken && preset.rewardDay != 0)
        throw std::invalid_argument("\"rewardDay\" is only for daily-reward skins");
    // An ordinary skin that leaves out its cost gets 0 and fails here, while a daily-reward or
    // premium skin with 0 passes.
    if (!basic && !preset.isDailyRewardToken && !preset.isPremiumToken && preset.cost <= 0)
        throw std::invalid_argument("a sold skin needs a \"cost\" above 0");

    std::string whyNot;
    preset.skin = engine::render::SpriteLibrary::Load(Constants::RESOURCES_TOKENS_FOLDER_NAME, preset.id,
                                                      Constants::RESOURCES_TOKENS_FOLDER_NAME, &whyNot);
    if (!preset.skin)
        throw std::invalid_argument("no picture for the skin: " + whyNot);
    return preset;
}

std::vector<TokenPreset> TokenPresetLoader::LoadAll(std::string_view folder) {
    using engine::platform::Resources;
    // Has to come before the loop, whose Load calls for TokenPreset go through this function.
    Resources::RegisterLoader<TokenPreset>(
        [](const json& data, const std::string&) { return FromJson(data); });

    std::vector<TokenPreset> presets;
    std::set<std::string> ids;
    const auto root = Resources::Root();
    for (const auto& file : Resources::ListJson(folder)) {
        // Load and the log message both use the path relative to the assets root.
        const std::string relative = std::filesystem::relative(file, root).generic_string();
        auto preset = Resources::Load<TokenPreset>(relative);
        if (!preset)
            continue; // named by the resource loader
        // The insertion fails for an ID already seen, so the first file listed keeps it.
        if (!ids.insert(preset->id).second) {
            engine::Log::Error(
                "[TokenPresetLoader] skipped {}: the skin ID \"{}\" is taken by an earlier file", relative,
                preset->id);
            continue;
        }
        presets.push_back(std::move(*preset));
    }
    // The set holds only accepted IDs, so a required skin whose file was rejected is reported here
    // as well. The list is still returned without it.
    for (std::string_view required :
         {Constants::YELLOW_BASIC_TOKEN_ID, Constants::RED_BASIC_TOKEN_ID, Constants::PREMIUM_TOKEN_ID})
        if (!ids.count(std::string(required)))
            engine::Log::Error("[TokenPresetLoader] no token preset with ID \"{}\" in {}", required, folder);
    return presets;
}

// Returns copies of the presets, but each copy shares its picture with the original through the
// shared pointer.
std::vector<TokenPreset> TokenPresetLoader::GetTokensForPlayer(const std::vector<TokenPreset>& presets) {
    std::vector<TokenPreset> offered;
    for (const auto& preset : presets)
        if (preset.id != Constants::RED_BASIC_TOKEN_ID)
            offered.push_back(preset);
    return offered;
}

} // namespace game
