/*
 * Turns the reward table's JSON into a dictionary of login days, checking each entry against the
 * rules and against the skin presets. Load registers FromJson as the resource loader for the table
 * type and then asks the resources for the file; FromJson runs one TableReader over the entries,
 * collects the accepted days, copies them into the dictionary and finally checks the skins the
 * other way round, from preset to day. A broken rule is a std::invalid_argument thrown deep in the
 * reader and caught per entry in FromJson, so it costs that one day and leaves a line in the log.
 */
#include "game/profile/DailyRewardTableLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "game/core/Constants.h"
#include "game/profile/ContentFields.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace game {

namespace {

using nlohmann::json;

constexpr const char* LOG_TAG = "[DailyRewardTableLoader]";

using ContentFields::IsValidId;

// Compares the name with each enum entry's name, exactly and case-sensitively. An entry without
// the field passes "" here and is refused like a misspelt type.
Enums::DailyRewardType RewardType(const std::string& name) {
    for (const auto type : Enums::GetValues<Enums::DailyRewardType>())
        if (Enums::GetEnumName(type) == name)
            return type;
    throw std::invalid_argument("\"dailyRewardType\" must be \"Crystals\" or \"Token\", got \"" + name +
                                "\"");
}

// Reads the days of one table, keeping the reward IDs seen so far unique across it.
class TableReader {
public:
    explicit TableReader(const std::vector<TokenPreset>& presets) : _presets(presets) {}

    // Builds one day or throws. Two shapes pass: crystals with no next-cycle reward and no
    // one-time flag, or a skin with the flag set and crystals for later cycles.
    DailyRewardInfo Day(const json& entry, int day) {
        DailyRewardInfo info;
        info.isOneTimeReward = ContentFields::Field<bool>(entry, "isOneTimeReward", false);
        info.dailyReward = Reward(entry, "dailyReward", day);
        if (!info.dailyReward)
            throw std::invalid_argument("it has no \"dailyReward\"");
        info.nextCycyleDailyReward = Reward(entry, "nextCycleDailyReward", day);
        const bool skin = info.dailyReward->dailyRewardType == Enums::DailyRewardType::Token;
        // With this check and the next one, a skin and the one-time flag come together or not at
        // all.
        if (skin && !info.isOneTimeReward)
            throw std::invalid_argument("a skin is given once: the day must be \"isOneTimeReward\"");
        if (info.isOneTimeReward) {
            if (!skin)
                throw std::invalid_argument("only a skin is a one-time reward");
            // Once the skin is owned the tile falls back on this reward, so it must exist and must
            // not be another skin.
            if (!info.nextCycyleDailyReward ||
                info.nextCycyleDailyReward->dailyRewardType != Enums::DailyRewardType::Crystals)
                throw std::invalid_argument("a one-time reward needs crystals as its "
                                            "\"nextCycleDailyReward\" (once the skin is owned)");
        } else if (info.nextCycyleDailyReward) {
            throw std::invalid_argument("\"nextCycleDailyReward\" is only for a one-time reward");
        }
        // Only now: a refused day leaves its IDs free for a later day.
        for (const auto* reward : {info.dailyReward.get(), info.nextCycyleDailyReward.get()})
            if (reward && !_ids.insert(reward->rewardID).second)
                throw std::invalid_argument("the reward ID \"" + reward->rewardID +
                                            "\" is taken by an earlier day");
        return info;
    }

private:
    // Gives null for a missing or null field without complaint, because only Day knows whether
    // that reward is required, optional or forbidden.
    std::shared_ptr<const DailyReward> Reward(const json& entry, const char* key, int day) const {
        const auto it = entry.find(key);
        if (it == entry.end() || it->is_null())
            return nullptr;
        const std::string where = std::string("\"") + key + "\": ";
        if (!it->is_object())
            throw std::invalid_argument(where + "a reward is a JSON object");
        try {
            return std::make_shared<const DailyReward>(ReadReward(*it, day));
        } catch (const std::invalid_argument& e) {
            // Puts the field's name before the reason, and FromJson puts the day before that:
            // crystals of 0 on day 3 are logged as skipped day 3: "dailyReward": crystals need a
            // "reward" above 0.
            throw std::invalid_argument(where + e.what());
        }
    }

    // Reads the fields common to both types first, then splits: crystals return early after their
    // own checks, and what follows applies to skins alone.
    DailyReward ReadReward(const json& data, int day) const {
        DailyReward reward;
        reward.rewardID = ContentFields::Field<std::string>(data, "rewardID", "");
        if (!IsValidId(reward.rewardID))
            throw std::invalid_argument(
                "\"rewardID\" must be 1 to 64 letters, digits or underscores, got \"" + reward.rewardID +
                "\"");
        reward.dailyRewardType = RewardType(ContentFields::Field<std::string>(data, "dailyRewardType", ""));
        // A missing amount reads as 0, which crystals refuse below; for a skin the number is
        // stored unchecked.
        reward.reward = ContentFields::Field<int>(data, "reward", 0);
        reward.description = ContentFields::Field<std::string>(data, "description", "");
        const std::string skin = ContentFields::Field<std::string>(data, "tokenPreset", "");
        if (reward.dailyRewardType == Enums::DailyRewardType::Crystals) {
            if (reward.reward <= 0)
                throw std::invalid_argument("crystals need a \"reward\" above 0");
            if (!skin.empty())
                throw std::invalid_argument("\"tokenPreset\" is only for a skin");
            return reward;
        }
        if (reward.description.empty())
            throw std::invalid_argument("a skin needs a \"description\" (the tile and the popup show it)");
        const auto preset = std::find_if(_presets.begin(), _presets.end(),
                                         [&](const TokenPreset& p) { return p.id == skin; });
        if (preset == _presets.end())
            throw std::invalid_argument("\"tokenPreset\" names no loaded skin: \"" + skin + "\"");
        // The preset and the table each state the day, and they must agree: a preset with
        // rewardDay 7 is refused under day 8.
        if (!preset->isDailyRewardToken || preset->rewardDay != day)
            throw std::invalid_argument("the skin \"" + skin + "\" is not the daily-reward skin of day " +
                                        std::to_string(day) + " (its preset says rewardDay " +
                                        std::to_string(preset->rewardDay) + ")");
        // The reward holds its own copy of the preset, so the table does not depend on the
        // caller's list staying alive.
        reward.tokenPreset = std::make_shared<const TokenPreset>(*preset);
        return reward;
    }

    // Borrowed from the caller, so the list must outlive the reader.
    const std::vector<TokenPreset>& _presets;
    // Holds own and next-cycle IDs together, since a reward is looked up by ID across both kinds.
    std::set<std::string> _ids;
};

} // namespace

DailyRewardDictionary DailyRewardTableLoader::FromJson(const json& data,
                                                       const std::vector<TokenPreset>& presets) {
    if (!data.is_object() || !data.contains("days") || !data["days"].is_array())
        throw std::invalid_argument("the reward table is a JSON object with a \"days\" list");
    TableReader reader(presets);
    // Entries may stand in any order in the file; the map lets a repeated day be noticed.
    std::map<int, DailyRewardInfo> days;
    int index = 0;
    for (const json& entry : data["days"]) {
        ++index;
        const int day = entry.is_object() ? ContentFields::Field<int>(entry, "day", 0) : 0;
        // An entry without a usable day number is named by its position, counted from 1: a third
        // entry with day 0 is "entry 3".
        const std::string name = day > 0 ? "day " + std::to_string(day) : "entry " + std::to_string(index);
        try {
            if (day < 1 || day > Constants::MAX_LOGIN_DAY_NUMBER)
                throw std::invalid_argument("\"day\" must be 1 to " +
                                            std::to_string(Constants::MAX_LOGIN_DAY_NUMBER));
            // The first accepted entry keeps the day. A refused one never reaches the map, so a
            // later entry for the same day can still fill it.
            if (days.count(day))
                throw std::invalid_argument("an earlier entry has that day");
            days.emplace(day, reader.Day(entry, day));
        } catch (const std::exception& e) {
            engine::Log::Error("{} skipped {}: {}", LOG_TAG, name, e.what());
        }
    }
    DailyRewardDictionary table;
    // Walks the whole cycle instead of the map, so gaps are reported too. A day whose entry was
    // refused above is therefore logged twice, with the reason and then as a day without a reward.
    for (int day = 1; day <= Constants::MAX_LOGIN_DAY_NUMBER; ++day) {
        if (const auto it = days.find(day); it != days.end())
            table.Set(static_cast<Enums::LoginDay>(day), it->second);
        else
            engine::Log::Error("{} day {} has no reward", LOG_TAG, day);
    }
    // A skin that says it is won on a day must be that day's reward, or the skins screen sends the
    // player to a streak that never gives it.
    for (const TokenPreset& preset : presets) {
        if (!preset.isDailyRewardToken)
            continue;
        const DailyRewardInfo* info = table.Find(static_cast<Enums::LoginDay>(preset.rewardDay));
        // The null test must come first: a day left out of the table has no entry to read.
        if (!info || info->dailyReward->TokenID() != preset.id)
            engine::Log::Error("{} the skin \"{}\" is won on day {}, but that day does not give it", LOG_TAG,
                               preset.id, preset.rewardDay);
    }
    return table;
}

DailyRewardDictionary DailyRewardTableLoader::Load(const std::vector<TokenPreset>& presets,
                                                   std::string_view path) {
    using engine::platform::Resources;
    // The loader keeps a copy of the presets, because it stays registered after this call returns
    // and the caller's list may be gone.
    Resources::RegisterLoader<DailyRewardDictionary>(
        [presets](const json& data, const std::string&) { return FromJson(data, presets); });
    auto table = Resources::Load<DailyRewardDictionary>(path);
    // An unreadable file gives a table without days, not an exception.
    if (!table)
        return {}; // named by the resource loader
    return std::move(*table);
}

} // namespace game
