#include "game/profile/PlayerJSON.h"

#include "game/core/Constants.h"
#include "game/profile/Player.h"
#include "tests/profile/ProfileFixture.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace game {
namespace {

using Enums::AIDifficulty;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::NEW_PROFILE_TEXT;
using ::testing::Not;

// A profile that has been played for a while, in the exact text the game writes.
const std::string PLAYED_PROFILE_TEXT =
    R"({"crystals":{"currencyType":0,"currencyAmount":1234},"unlockedLevels":{"1":true,"2":true,"3":false},)"
    R"("winsAgainstAI":{"Hard":2,"Easy":17},"lastLoginDate":"2026-12-20T07:15:30.25Z",)"
    R"("collectedTokens":["YellowToken","PremiumToken","StormToken"],"rewardToCollect":"Day4Crystals",)"
    R"("currentTokenID":"StormToken","loginDaysInRow":4,"hasGaveFeedback":false,)"
    R"("playFabAccountInfo":{"id":"A1B2C3D4E5","nickname":"Żółw \"the\" Swift"},)"
    R"("numberOfCompletedGamesSinceLastRateUsPrompt":3,"hasShownRateUsPopupForFirstTime":true,)"
    R"("lastRateUsPopupDate":"2026-12-19T21:04:00.1234567","isNotificationsDisabled":true,)"
    R"("hasChangedNickname":true})";

std::string Resaved(const std::string& text) {
    const Player player(PlayerJSON::FromJson(text));
    return PlayerJSON(player).ToJson();
}

TEST(PlayerJSONTest, ANewProfileWritesTheDocumentedText) {
    const Player player;
    EXPECT_EQ(PlayerJSON(player).ToJson(), NEW_PROFILE_TEXT);
    EXPECT_TRUE(player.ShouldShowTutorial());
}

TEST(PlayerJSONTest, ASavedProfileSavesBackByteForByte) {
    EXPECT_EQ(Resaved(PLAYED_PROFILE_TEXT), PLAYED_PROFILE_TEXT);
    EXPECT_EQ(Resaved(NEW_PROFILE_TEXT), NEW_PROFILE_TEXT);
    // Members that were absent stay absent.
    const std::string sparse =
        R"({"crystals":{"currencyType":0,"currencyAmount":3},"unlockedLevels":{"1":false},"winsAgainstAI":{},)"
        R"("lastLoginDate":"0001-01-01T00:00:00","collectedTokens":["PremiumToken","YellowToken"],)"
        R"("currentTokenID":"YellowToken","loginDaysInRow":0,"hasGaveFeedback":false,)"
        R"("playFabAccountInfo":{"id":"X"},"numberOfCompletedGamesSinceLastRateUsPrompt":0,)"
        R"("hasShownRateUsPopupForFirstTime":false,"lastRateUsPopupDate":"0001-01-01T00:00:00",)"
        R"("isNotificationsDisabled":false,"hasChangedNickname":false})";
    EXPECT_EQ(Resaved(sparse), sparse);

    const Player player(PlayerJSON::FromJson(PLAYED_PROFILE_TEXT));
    EXPECT_EQ(player.GetCrystals().GetCurrencyAmount(), 1234);
    EXPECT_EQ(player.LastLoginDate().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(player.LastRateUsPopupDate().SubSecondTicks(), 1234567);
    EXPECT_EQ(*player.WinsAgainstAI().Find(AIDifficulty::Easy), 17);
    EXPECT_EQ(*player.PlayerPlayFabAccountInfo().nickname, "Żółw \"the\" Swift");
    EXPECT_FALSE(player.ShouldShowTutorial());
    EXPECT_TRUE(player.PendingRankedReports().empty());
}

// Ranked results waiting for the online service come after every older member, so a save from before
// them is the same text without that member, and loads with none waiting.
TEST(PlayerJSONTest, RankedResultsWaitingForTheServiceReadBackTheSame) {
    const std::string before = PLAYED_PROFILE_TEXT.substr(0, PLAYED_PROFILE_TEXT.size() - 1);
    struct Row {
        const char* what;
        std::string member;
        std::vector<RankedReport> reports;
    };
    const std::vector<Row> rows = {
        {"two results",
         R"("pendingRankedReports":[{"matchId":"0f8fad5b-d9cb-469f-a165-70867728950e","matchResult":0,)"
         R"("watchedAd":true},{"matchId":"7c9e6679-7425-40de-944b-e07fc1f90ae7","matchResult":2,"watchedAd":false}])",
         {RankedReport("0f8fad5b-d9cb-469f-a165-70867728950e", Enums::MatchResult::Victory, true),
          RankedReport("7c9e6679-7425-40de-944b-e07fc1f90ae7", Enums::MatchResult::Draw, false)}},
        {"all of them taken", R"("pendingRankedReports":[])", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string text = before + "," + row.member + "}";
        EXPECT_EQ(Resaved(text), text);
        const Player player(PlayerJSON::FromJson(text));
        EXPECT_EQ(player.PendingRankedReports(), row.reports);
    }
    // An entry with members missing or null gets their defaults; unknown members are ignored.
    const Player partial(PlayerJSON::FromJson(
        R"({"pendingRankedReports":[null,{"matchResult":1,"round":3},{"matchId":"m","watchedAd":null}]})"));
    EXPECT_EQ(partial.PendingRankedReports(),
              (std::vector<RankedReport>{RankedReport("", Enums::MatchResult::Defeat, false),
                                         RankedReport("m", Enums::MatchResult::Victory, false)}));
}

TEST(PlayerJSONTest, MissingNullAndUnknownMembersFallBackToTheirDefaults) {
    struct Row {
        const char* why;
        std::string text;
        std::string resaved;
    };
    const std::string tail =
        R"("lastLoginDate":"0001-01-01T00:00:00","collectedTokens":["YellowToken","PremiumToken"],)"
        R"("currentTokenID":"YellowToken","loginDaysInRow":0,"hasGaveFeedback":false,)"
        R"("numberOfCompletedGamesSinceLastRateUsPrompt":0,"hasShownRateUsPopupForFirstTime":false,)"
        R"("lastRateUsPopupDate":"0001-01-01T00:00:00","isNotificationsDisabled":false,"hasChangedNickname":false})";
    const std::string head =
        R"({"crystals":{"currencyType":0,"currencyAmount":0},"unlockedLevels":{"1":false},)"
        R"("winsAgainstAI":{},)";
    const std::vector<Row> rows = {
        {"an empty object", "{}", head + tail},
        {"nulls everywhere",
         R"({"crystals":null,"unlockedLevels":null,"winsAgainstAI":null,"lastLoginDate":null,)"
         R"("collectedTokens":null,"rewardToCollect":null,"currentTokenID":null,"playFabAccountInfo":null})",
         head + tail},
        {"an empty collection and an empty skin", R"({"collectedTokens":[],"currentTokenID":""})",
         head + tail},
        {"a collection without the premium skin",
         R"({"collectedTokens":["StormToken"],"currentTokenID":"StormToken"})",
         head + R"("lastLoginDate":"0001-01-01T00:00:00","collectedTokens":["StormToken","PremiumToken"],)"
                R"("currentTokenID":"StormToken","loginDaysInRow":0,"hasGaveFeedback":false,)"
                R"("numberOfCompletedGamesSinceLastRateUsPrompt":0,"hasShownRateUsPopupForFirstTime":false,)"
                R"("lastRateUsPopupDate":"0001-01-01T00:00:00","isNotificationsDisabled":false,)"
                R"("hasChangedNickname":false})"},
        {"unknown members and null entries",
         R"({"version":7,"unlockedLevels":{"1":false,"2":null},"crystals":{"currencyAmount":5,"extra":true},)"
         R"("playFabAccountInfo":{"id":null,"nickname":"N","avatar":"x"}})",
         R"({"crystals":{"currencyType":0,"currencyAmount":5},"unlockedLevels":{"1":false},"winsAgainstAI":{},)"
         R"("lastLoginDate":"0001-01-01T00:00:00","collectedTokens":["YellowToken","PremiumToken"],)"
         R"("currentTokenID":"YellowToken","loginDaysInRow":0,"hasGaveFeedback":false,)"
         R"("playFabAccountInfo":{"nickname":"N"},"numberOfCompletedGamesSinceLastRateUsPrompt":0,)"
         R"("hasShownRateUsPopupForFirstTime":false,"lastRateUsPopupDate":"0001-01-01T00:00:00",)"
         R"("isNotificationsDisabled":false,"hasChangedNickname":false,"version":7})"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Resaved(row.text), row.resaved) << row.why;

    const Player player(PlayerJSON::FromJson(R"({"collectedTokens":["StormToken"]})"));
    EXPECT_THAT(player.CollectedTokens(), ElementsAre("StormToken", "PremiumToken"));
    EXPECT_FALSE(player.HasPlayFabAccount());
    EXPECT_EQ(player.RewardToCollect(), "");
}

// A newer version's members survive a save by this one: kept in the order they were read, after the
// known ones, whatever they hold; a known member never gets a second copy.
TEST(PlayerJSONTest, MembersOfANewerVersionAreWrittenBackInTheirOrder) {
    const std::string newer = R"({"seasonPass":{"tier":3,"ends":"2027-01-01"},"crystals":{"currencyType":0,)"
                              R"("currencyAmount":9},"friends":["A","B"],"zFlag":true,"aCount":2})";
    const std::string known = Resaved(R"({"crystals":{"currencyType":0,"currencyAmount":9}})");
    const std::string extra =
        R"("seasonPass":{"tier":3,"ends":"2027-01-01"},"friends":["A","B"],"zFlag":true,"aCount":2})";
    EXPECT_EQ(Resaved(newer), known.substr(0, known.size() - 1) + "," + extra);
    EXPECT_EQ(Resaved(Resaved(newer)), Resaved(newer)) << "a second save changes nothing";

    // The player's own changes are saved beside them.
    Player player(PlayerJSON::FromJson(newer));
    player.GetCrystals().AddCurrency(1);
    const std::string saved = PlayerJSON(player).ToJson();
    EXPECT_THAT(saved, HasSubstr(R"("currencyAmount":10)"));
    EXPECT_THAT(saved, HasSubstr(extra));
}

TEST(PlayerJSONTest, TextsThatDoNotFitTheRecordAreUnreadableAndQuoteNoValue) {
    const std::vector<std::string> bad = {
        "",
        "not json",
        R"({"crystals":{"currencyAmount":10})",
        "null",
        "[]",
        R"("just text")",
        R"({"crystals":"10"})",
        R"({"crystals":{"currencyAmount":"secret"}})",
        R"({"loginDaysInRow":"3"})",
        R"({"loginDaysInRow":1.5})",
        R"({"loginDaysInRow":99999999999})",
        R"({"lastLoginDate":"secret"})",
        R"({"lastLoginDate":12})",
        R"({"unlockedLevels":{"secret":true}})",
        R"({"unlockedLevels":{"1":"yes"}})",
        R"({"unlockedLevels":[true]})",
        R"({"winsAgainstAI":{"secret":1}})",
        R"({"winsAgainstAI":{"easy":1}})",
        R"({"collectedTokens":"YellowToken"})",
        R"({"collectedTokens":[1]})",
        R"({"hasGaveFeedback":1})",
        R"({"playFabAccountInfo":{"nickname":7}})",
        R"({"playFabAccountInfo":"secret"})",
        R"({"pendingRankedReports":{"matchId":"m"}})",
        R"({"pendingRankedReports":["m"]})",
        R"({"pendingRankedReports":[{"matchId":7}]})",
        R"({"pendingRankedReports":[{"matchResult":"0"}]})",
        R"({"pendingRankedReports":[{"watchedAd":"yes"}]})",
    };
    for (const auto& text : bad) {
        try {
            (void)PlayerJSON::FromJson(text);
            ADD_FAILURE() << "read " << text;
        } catch (const PlayerJSONError& e) {
            EXPECT_THAT(e.what(), Not(HasSubstr("secret"))) << text;
        }
    }
}

} // namespace
} // namespace game
