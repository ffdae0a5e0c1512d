// The reward table of the login cycle as shipped, what happens to a bad day in it, and how the game
// looks rewards up in it (the tiles, the skins screen, the waiting reward).
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "game/core/Constants.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/DailyRewardTableLoader.h"
#include "game/profile/PlayerJSON.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/TokenPresetLoader.h"
#include "tests/profile/SkinsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::LogLevel;
using nlohmann::json;

// A file that cannot be read gives "{}", an object without "days", instead of a parse of nothing.
// Each call parses the text anew, so a test may overwrite an entry of its copy without changing
// what the next call returns.
json ShippedTableJson() {
    const auto text = engine::platform::Resources::ReadText("DailyRewards.json");
    return json::parse(text.value_or("{}"));
}

// The id must belong to one of the presets, since there is no result for an absent one. The
// reference points into the vector passed in, so it holds only while that vector lives unchanged.
const TokenPreset& Preset(const std::vector<TokenPreset>& presets, const std::string& id) {
    return *std::find_if(presets.begin(), presets.end(), [&](const TokenPreset& p) { return p.id == id; });
}

// Checks the table against itself and against the skin presets in both directions: the days that
// give a skin are gathered from the table, the days the skins claim from the presets, and the two
// sets must match.
TEST(DailyRewardTableTest, TheShippedTableLoadsWholeAndAgreesWithTheSkins) {
    const auto presets = TokenPresetLoader::LoadAll();
    // The capture starts after the presets are loaded, so the checks for an empty log judge the
    // reward table's loading alone.
    engine::Log::Capture log;
    const DailyRewardDictionary table = DailyRewardTableLoader::Load(presets);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
    // The count together with the order check in the loop leaves no room for a gap or a repeat:
    // the days start at 1, go up by one, and there are as many as the cycle has.
    ASSERT_EQ(table.Count(), static_cast<std::size_t>(Constants::MAX_LOGIN_DAY_NUMBER));

    std::set<std::string> ids;
    std::set<std::pair<int, std::string>> skinDays;
    std::vector<int> secondCycleCrystals;
    int expectedDay = 1;
    for (const auto& [day, info] : table) {
        SCOPED_TRACE(static_cast<int>(day));
        EXPECT_EQ(static_cast<int>(day), expectedDay++) << "days in order";
        ASSERT_TRUE(info.dailyReward);
        // The next-cycle reward is null on a day without one, hence the test before use. Both
        // kinds go into the same set, so a reward ID must be unique in the whole table, not just
        // among rewards of its kind.
        for (const auto& reward : {info.dailyReward, info.nextCycyleDailyReward})
            if (reward) {
                EXPECT_TRUE(ids.insert(reward->rewardID).second) << reward->rewardID << " twice";
            }
        // A skin can be won only once, so its day must be marked one-time and must carry crystals
        // to pay when the skin is already owned.
        if (info.dailyReward->dailyRewardType == Enums::DailyRewardType::Token) {
            EXPECT_TRUE(info.isOneTimeReward);
            EXPECT_FALSE(info.dailyReward->description.empty());
            skinDays.emplace(static_cast<int>(day), info.dailyReward->TokenID());
            ASSERT_TRUE(info.nextCycyleDailyReward);
            EXPECT_EQ(info.nextCycyleDailyReward->dailyRewardType, Enums::DailyRewardType::Crystals);
            // For a skin day the replacement amount is recorded, for other days the day's own. The
            // list is therefore the crystals of a full cycle for a player who owns both skins, in
            // day order, which the strict rise checked at the end relies on.
            secondCycleCrystals.push_back(info.nextCycyleDailyReward->reward);
        } else {
            EXPECT_FALSE(info.isOneTimeReward);
            secondCycleCrystals.push_back(info.dailyReward->reward);
        }
    }
    EXPECT_EQ(skinDays, (std::set<std::pair<int, std::string>>{{7, "FlameToken"}, {14, "MoonToken"}}));
    // Every daily-reward skin's preset names the day that gives it.
    std::set<std::pair<int, std::string>> presetDays;
    // The opposite direction of the check: a preset claiming a day that gives something else adds
    // a pair here that the table's set lacks. With the loop above only, such a claim would go
    // unnoticed.
    for (const auto& preset : presets)
        if (preset.isDailyRewardToken)
            presetDays.emplace(preset.rewardDay, preset.id);
    EXPECT_EQ(presetDays, skinDays);
    // Once both skins are owned every day pays crystals, more each day of the cycle.
    EXPECT_TRUE(std::adjacent_find(secondCycleCrystals.begin(), secondCycleCrystals.end(),
                                   [](int a, int b) { return a >= b; }) == secondCycleCrystals.end())
        << ::testing::PrintToString(secondCycleCrystals);
}

// Each case puts one replacement entry into an otherwise shipped table and loads it. The loader
// must name the fault in an error and still return the remaining days, so one bad entry never
// costs the whole cycle.
TEST(DailyRewardTableTest, ABadDayIsNamedAndLeftOutTheOtherDaysLoad) {
    const auto presets = TokenPresetLoader::LoadAll();
    struct Case {
        int day;           // the entry replaced
        const char* entry; // its replacement
        const char* fault; // in the error that names it
        bool dayLoads;     // the replacement itself is good
    };
    // The rows for day 3 cover the rules for a plain crystal reward: amount, type, ID form, ID
    // uniqueness, day range and no next-cycle reward. The rows for day 7 cover the rules for a
    // skin: the right preset, the one-time mark, the replacement crystals and the description.
    const std::vector<Case> cases = {
        {3, R"({"day": 3, "dailyReward": {"rewardID": "Day3Crystals", "dailyRewardType": "Crystals"}})",
         "skipped day 3: \"dailyReward\": crystals need a \"reward\" above 0", false},
        {3, R"({"day": 3, "dailyReward": {"rewardID": "Day3Gems", "dailyRewardType": "Gems", "reward": 4}})",
         "\"dailyRewardType\" must be", false},
        {3, R"({"day": 3, "dailyReward": {"rewardID": "Day 3", "dailyRewardType": "Crystals", "reward": 4}})",
         "\"rewardID\" must be", false},
        {3,
         R"({"day": 3, "dailyReward": {"rewardID": "Day2Crystals", "dailyRewardType": "Crystals", "reward": 4}})",
         "\"Day2Crystals\" is taken by an earlier day", false},
        {3, R"({"day": 3})", "no \"dailyReward\"", false},
        {3,
         R"({"day": 15, "dailyReward": {"rewardID": "Day15", "dailyRewardType": "Crystals", "reward": 4}})",
         "skipped day 15: \"day\" must be 1 to 14", false},
        {3,
         R"({"day": 3, "dailyReward": {"rewardID": "Day3Crystals", "dailyRewardType": "Crystals", "reward": 4},
                "nextCycleDailyReward": {"rewardID": "Day3More", "dailyRewardType": "Crystals", "reward": 5}})",
         "only for a one-time reward", false},
        {7, R"({"day": 7, "isOneTimeReward": true,
                "dailyReward": {"rewardID": "Day7Mint", "dailyRewardType": "Token", "tokenPreset": "MintToken",
                                "description": "Mint skin"},
                "nextCycleDailyReward": {"rewardID": "Day7Crystals", "dailyRewardType": "Crystals", "reward": 35}})",
         "\"MintToken\" is not the daily-reward skin of day 7", false},
        {7, R"({"day": 7, "isOneTimeReward": true,
                "dailyReward": {"rewardID": "Day7Ghost", "dailyRewardType": "Token", "tokenPreset": "GhostToken",
                                "description": "Ghost skin"},
                "nextCycleDailyReward": {"rewardID": "Day7Crystals", "dailyRewardType": "Crystals", "reward": 35}})",
         "names no loaded skin: \"GhostToken\"", false},
        {7, R"({"day": 7, "dailyReward": {"rewardID": "Day7FlameToken", "dailyRewardType": "Token",
                                          "tokenPreset": "FlameToken", "description": "Flame skin"}})",
         "a skin is given once", false},
        {7, R"({"day": 7, "isOneTimeReward": true,
                "dailyReward": {"rewardID": "Day7FlameToken", "dailyRewardType": "Token", "tokenPreset": "FlameToken",
                                "description": "Flame skin"}})",
         "needs crystals as its \"nextCycleDailyReward\"", false},
        {7, R"({"day": 7, "isOneTimeReward": true,
                "dailyReward": {"rewardID": "Day7FlameToken", "dailyRewardType": "Token", "tokenPreset": "FlameToken"},
                "nextCycleDailyReward": {"rewardID": "Day7Crystals", "dailyRewardType": "Crystals", "reward": 35}})",
         "needs a \"description\"", false},
        // A good day of crystals in place of the skin: the skin's preset now names a day that does not
        // give it.
        {7,
         R"({"day": 7, "dailyReward": {"rewardID": "Day7Crystals", "dailyRewardType": "Crystals", "reward": 35}})",
         "the skin \"FlameToken\" is won on day 7, but that day does not give it", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        json data = ShippedTableJson();
        // The array counts from 0, so day 7 is replaced at index 6. The slot and the entry's own
        // "day" can differ: the entry for day 15 goes into the slot of day 3, which leaves day 3
        // empty.
        data["days"][static_cast<std::size_t>(c.day - 1)] = json::parse(c.entry);
        // A new capture for each case, so that an error logged for an earlier entry cannot satisfy
        // the check of a later one.
        engine::Log::Capture log;
        const DailyRewardDictionary table = DailyRewardTableLoader::FromJson(data, presets);
        // Only a fragment is looked for, because one bad entry can cause more than one error: the
        // reason it was skipped, and then the day left without a reward.
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, c.fault))
            << ::testing::PrintToString(log.Messages(LogLevel::Error));
        const auto day = static_cast<Enums::LoginDay>(c.day);
        EXPECT_EQ(table.ContainsKey(day), c.dayLoads);
        // A skipped entry is reported a second time from the side of the cycle. For the entry
        // naming day 15 the two differ: day 15 is skipped, and day 3 is the one said to have no
        // reward.
        if (!c.dayLoads) {
            EXPECT_TRUE(
                log.ContainsFragment(LogLevel::Error, "day " + std::to_string(c.day) + " has no reward"));
        }
        // 13 means that the replaced day alone is missing. The last case keeps all 14, since its
        // error is about the skin's preset and the entry itself is good.
        EXPECT_EQ(table.Count(), static_cast<std::size_t>(c.dayLoads ? 14 : 13));
    }
    // A root that is not an object is no table at all, so it throws instead of giving an empty
    // dictionary with logged errors.
    EXPECT_THROW(DailyRewardTableLoader::FromJson(json::array(), presets), std::invalid_argument);
}

// Runs the reward manager against a real player manager, with the shipped presets at hand. Tests
// either change the current profile through Players() or swap in another with LoadProfile(), then
// ask the manager what it would show or pay.
class DailyRewardLookupTest : public testing::SkinsFixture {
protected:
    void SetUp() override {
        SkinsFixture::SetUp();
        _presets = TokenPresetLoader::LoadAll();
        // Fetched after the base fixture's set-up, not before. A null here is a fatal failure in
        // SetUp, so the test body, which uses the pointer unchecked, does not run.
        _rewards = DailyRewardManager::Instance();
        ASSERT_NE(_rewards, nullptr);
    }
    PlayerManager& Players() { return *PlayerManager::Instance(); }
    // A profile on `day` of the cycle with `waiting` left to collect, as a save would bring it back.
    void LoadProfile(int day, const std::string& waiting, std::vector<std::string> tokens = {}) {
        PlayerJSON saved;
        saved.loginDaysInRow = day;
        saved.rewardToCollect = waiting;
        saved.lastLoginDate = DateTime(2026, 12, 20, 9, 0, 0, DateTimeKind::Utc);
        // The two skins go in front of those the caller names: {"FlameToken"} becomes Yellow,
        // Premium, Flame. The vector was taken by value, so the caller's list stays as it was.
        tokens.insert(tokens.begin(), {"YellowToken", "PremiumToken"});
        saved.collectedTokens = tokens;
        // The whole player is replaced, built from the save data as a loaded one would be, so
        // nothing collected under the previous profile carries over.
        Players().SetPlayer(std::make_unique<Player>(saved));
    }
    std::string Shown(int day) {
        // The answer depends on the skins the current profile owns, so the same day can give
        // another ID after a skin is saved. A null reward becomes "(none)", which fails a
        // comparison readably.
        const auto reward = _rewards->GetDailyReward(static_cast<Enums::LoginDay>(day));
        return reward ? reward->rewardID : "(none)";
    }

    std::vector<TokenPreset> _presets;
    DailyRewardManager* _rewards = nullptr;
};

TEST_F(DailyRewardLookupTest, TheTilesTheSkinsScreenAndTheCollectButtonFindTheirRewards) {
    // A skin shows on its day until it is owned; then the crystals that replace it show.
    EXPECT_EQ(Shown(3), "Day3Crystals");
    EXPECT_EQ(Shown(7), "Day7FlameToken");
    EXPECT_EQ(Shown(14), "Day14MoonToken");
    // Owning one skin changes its own day only: day 7 goes over to crystals while day 14 still
    // offers its skin.
    Players().SaveToken("FlameToken");
    EXPECT_EQ(Shown(7), "Day7Crystals");
    EXPECT_EQ(Shown(14), "Day14MoonToken");

    for (auto [id, found] :
         std::vector<std::pair<std::string, std::string>>{{"Day7FlameToken", "Day7FlameToken"},
                                                          {"Day7Crystals", "Day7Crystals"},
                                                          {"Day14Crystals", "Day14Crystals"},
                                                          {"Day1Crystals", "Day1Crystals"},
                                                          {"Gone", ""}}) {
        // Finding by ID does not look at ownership. FlameToken is owned by now and its reward is
        // still found, and the crystals of day 14 are found although MoonToken is not owned yet.
        // An unknown ID gives null.
        const auto reward = _rewards->GetRewardWithID(id);
        EXPECT_EQ(reward ? reward->rewardID : "", found) << id;
    }
    EXPECT_EQ(_rewards->GetTokenRewardDay(Preset(_presets, "FlameToken")), 7);
    EXPECT_EQ(_rewards->GetTokenRewardDay(Preset(_presets, "MoonToken")), 14);
    // A skin that no day gives has day 0, which is outside the cycle's 1 to 14.
    EXPECT_EQ(_rewards->GetTokenRewardDay(Preset(_presets, "MintToken")), 0);
}

// An ID that is some day's own reward is found there before any next-cycle reward carrying it.
TEST_F(DailyRewardLookupTest, ADayOwnRewardComesBeforeAnEarlierDaysNextCycleReward) {
    // Gives a reward only an ID and an amount. The amounts differ throughout the table below, so
    // the number returned tells which entry was found.
    auto crystals = [](const char* id, int amount) {
        DailyReward reward;
        reward.rewardID = id;
        reward.reward = amount;
        return std::make_shared<const DailyReward>(reward);
    };
    DailyRewardDictionary table;
    table.Set(Enums::LoginDay::Day1, {true, crystals("Skin", 1), crystals("Shared", 2)});
    table.Set(Enums::LoginDay::Day2, {false, crystals("Shared", 3), nullptr});
    table.Set(Enums::LoginDay::Day3, {true, crystals("Other", 4), crystals("Late", 5)});
    _rewards->SetDailyRewards(table);
    // "Shared" is day 1's next-cycle reward with 2 and day 2's own with 3. A single walk that
    // looked at both rewards of each day would stop at 2; getting 3 needs all the days' own
    // rewards searched first.
    EXPECT_EQ(_rewards->GetRewardWithID("Shared")->reward, 3);
    // No day has "Late" as its own reward, so the search must go on to the next-cycle rewards.
    EXPECT_EQ(_rewards->GetRewardWithID("Late")->reward, 5);
}

// A waiting reward whose ID the table no longer has (the table changed under a saved profile) is
// chosen again as the current day would choose it now, with a warning, and that reward is the one paid.
TEST_F(DailyRewardLookupTest, AWaitingRewardTheTableNoLongerHasIsChosenAgainForTheCurrentDay) {
    struct Case {
        int day;
        std::vector<std::string> tokens;
        const char* chosen;
    };
    // The same lost ID is resolved in three ways: a plain day gives its crystals, day 7 gives the
    // skin while it is not owned, and day 7 gives the replacement crystals once it is.
    for (const Case& c : {Case{3, {}, "Day3Crystals"}, Case{7, {}, "Day7FlameToken"},
                          Case{7, {"FlameToken"}, "Day7Crystals"}}) {
        SCOPED_TRACE(c.chosen);
        LoadProfile(c.day, "Day3Gems", c.tokens);
        engine::Log::Capture log;
        const auto reward = _rewards->GetRewardToCollect();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->rewardID, c.chosen);
        // The new choice is also written back to the profile in place of the lost ID, so that the
        // reward shown and the reward collected are the same.
        EXPECT_EQ(Players().GetRewardIDToCollect(), c.chosen);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "\"Day3Gems\" is in no day of the reward table"));
        // The reward chosen is the waiting one now: collecting it pays.
        const int before = Players().GetPlayer().GetCrystals().GetCurrencyAmount();
        // With true as the second argument crystals are paid double, so the balance must rise by
        // twice the amount. A skin adds no crystals, and in both cases nothing is left waiting.
        Players().CollectReward(*reward, true);
        EXPECT_FALSE(Players().HasRewardToCollect());
        EXPECT_EQ(Players().GetPlayer().GetCrystals().GetCurrencyAmount() - before,
                  reward->dailyRewardType == Enums::DailyRewardType::Crystals ? 2 * reward->reward : 0);
    }
    // A known ID is paid as it is, without a word.
    LoadProfile(5, "Day2Crystals");
    engine::Log::Capture log;
    // The profile is on day 5 but day 2's reward is waiting: an ID the table knows wins over the
    // current day.
    EXPECT_EQ(_rewards->GetRewardToCollect()->rewardID, "Day2Crystals");
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
}

} // namespace
} // namespace game
