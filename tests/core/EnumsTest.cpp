/*
 * Pins the names, integers and order of the enumerations, and the lookups between them. Declared
 * walks an enum through the public functions and collects name and integer pairs, so one
 * comparison with a literal list catches a value that was renamed, added, reordered or renumbered.
 * Lookups that match nothing give an empty optional, whereas asking for the name of an undeclared
 * value throws.
 */
#include "game/core/Enums.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace game;

namespace {

using NamedValues = std::vector<std::pair<std::string, int>>;

// Every declared value of T as (name, integer), in declaration order, through the public operations.
template <Enums::GameEnum T> NamedValues Declared() {
    NamedValues result;
    for (const T value : Enums::GetValues<T>()) {
        result.emplace_back(std::string(Enums::GetEnumName(value)), Enums::ToInt(value));
    }
    return result;
}

// Builds the expected pairs for enums whose names carry a counter: prefix, position from 1, then
// suffix. The integers run separately from first. With "Step" and 0, the suffix ShowGameGoal at
// index 0 gives Step1ShowGameGoal with value 0.
NamedValues Numbered(const std::string& prefix, const std::vector<std::string>& suffixes, int first) {
    NamedValues result;
    for (std::size_t i = 0; i < suffixes.size(); ++i) {
        result.emplace_back(prefix + std::to_string(i + 1) + suffixes[i], first + static_cast<int>(i));
    }
    return result;
}

} // namespace

TEST(Enums, EveryEnumerationHasItsExactNamesAndValues) {
    EXPECT_EQ(Declared<Enums::ArrowType>(),
              (NamedValues{{"TopColumn", 0}, {"BottomColumn", 1}, {"LeftRow", 2}, {"RightRow", 3}}));
    // None comes last here, so a zero value means Easy. In TokenOwner below, zero means None.
    EXPECT_EQ(Declared<Enums::AIDifficulty>(),
              (NamedValues{{"Easy", 0}, {"Medium", 1}, {"Hard", 2}, {"None", 3}}));
    EXPECT_EQ(Declared<Enums::ColorNames>(),
              (NamedValues{{"white", 0}, {"yellow", 1}, {"red", 2}, {"green", 3}}));
    EXPECT_EQ(Declared<Enums::GameMode>(),
              (NamedValues{{"PvP", 0}, {"PvE", 1}, {"Campaign", 2}, {"RankingMatch", 3}, {"Tutorial", 4}}));
    EXPECT_EQ(Declared<Enums::TokenOwner>(), (NamedValues{{"None", 0}, {"Player", 1}, {"Opponent", 2}}));
    EXPECT_EQ(Declared<Enums::PlayerType>(), (NamedValues{{"Player1", 0}, {"Player2", 1}, {"AI", 2}}));
    EXPECT_EQ(Declared<Enums::CurrencyType>(), (NamedValues{{"Crystals", 0}, {"RankingPoints", 1}}));
    EXPECT_EQ(Declared<Enums::DailyRewardType>(), (NamedValues{{"Token", 0}, {"Crystals", 1}}));
    // Fourteen empty suffixes give Day1 to Day14 with the values 1 to 14, so the integer equals
    // the day number.
    EXPECT_EQ(Declared<Enums::LoginDay>(), Numbered("Day", std::vector<std::string>(14), 1));
    EXPECT_EQ(Declared<Enums::SoundType>(), (NamedValues{{"PositiveClick1", 0},
                                                         {"PositiveClick2", 1},
                                                         {"NegativeClick", 2},
                                                         {"GameWin", 3},
                                                         {"GameLost", 4},
                                                         {"DropPiece", 5}}));
    EXPECT_EQ(Declared<Enums::TokenState>(),
              (NamedValues{{"NotPurchased", 0}, {"Purchased", 1}, {"Active", 2}}));
    EXPECT_EQ(Declared<Enums::TurnType>(), (NamedValues{{"PlayerTurn", 0}, {"OpponentTurn", 1}}));
    EXPECT_EQ(Declared<Enums::MatchResult>(), (NamedValues{{"Victory", 0}, {"Defeat", 1}, {"Draw", 2}}));
    EXPECT_EQ(Declared<Enums::LeaderboardMode>(), (NamedValues{{"Player", 0}, {"Top10", 1}}));
    EXPECT_EQ(Declared<Enums::LeaderboardType>(),
              (NamedValues{{"Overall", 0}, {"Daily", 1}, {"Weekly", 2}, {"Monthly", 3}}));
    // Values start at 0 and names at 1, so each value is one less than its step number:
    // Step17TutorialFinished is 16. The digits that end some suffixes are not the step number, as
    // in Step5BotPutsOnField1, which has value 4.
    EXPECT_EQ(Declared<Enums::TutorialStep>(),
              Numbered("Step",
                       {"ShowGameGoal", "GameGoalVertically", "GameGoalHorizontally", "GameGoalDiagonally",
                        "BotPutsOnField1", "PlayerPutsOnField2", "BotPutsOnField3", "PlayerPutsOnField4",
                        "BotPutsOnField5", "PlayerBlocksBotOnField6", "BotPutsOnField7", "PlayerPutsOnField8",
                        "BotPutsOnField9", "PlayerPutsOnField10", "BotPutsOnField11",
                        "PlayerFinishesMatchOnField12", "TutorialFinished"},
                       0));
}

TEST(Enums, ValuesAreThirtyTwoBitIntegers) {
    // A different width stops the build. Two enums are sampled here; the others are not covered by
    // these assertions.
    static_assert(std::is_same_v<std::underlying_type_t<Enums::GameMode>, std::int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<Enums::TutorialStep>, std::int32_t>);
    EXPECT_EQ(Enums::GetTypeName<Enums::AIDifficulty>(), "AIDifficulty");
}

TEST(Enums, LookupByIntegerAndByName) {
    // Both lookups return an optional, so a caller has to handle a number or name that matches
    // nothing, which a plain cast would let through.
    EXPECT_EQ(Enums::FromInt<Enums::AIDifficulty>(2), Enums::AIDifficulty::Hard);
    EXPECT_EQ(Enums::FromInt<Enums::AIDifficulty>(4), std::nullopt); // a fifth difficulty button has no value
    EXPECT_EQ(Enums::FromInt<Enums::LoginDay>(0), std::nullopt);     // there is no day 0
    EXPECT_EQ(Enums::FromInt<Enums::LoginDay>(14), Enums::LoginDay::Day14);
    EXPECT_EQ(Enums::Parse<Enums::ColorNames>("yellow"), Enums::ColorNames::yellow);
    EXPECT_EQ(Enums::Parse<Enums::ColorNames>("Yellow"), std::nullopt); // names are exact, case included
    EXPECT_EQ(Enums::Parse<Enums::AIDifficulty>("Medium"), Enums::AIDifficulty::Medium);
}

TEST(Enums, UndeclaredValueHasNoNameAndIsAnError) {
    // MatchResult declares 0 to 2, and the cast accepts 7 without a check. IsDefined lets a caller
    // test such a value before asking for its name.
    const auto stray = static_cast<Enums::MatchResult>(7);
    EXPECT_FALSE(Enums::IsDefined(stray));
    EXPECT_TRUE(Enums::IsDefined(Enums::MatchResult::Draw));
    try {
        (void)Enums::GetEnumName(stray);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        // The message has to contain the type name, since the number 7 alone would not tell which
        // enumeration the value came from.
        EXPECT_NE(std::string(error.what()).find("MatchResult"), std::string::npos) << error.what();
    }
}
