/*
 * Defines the game's enumerations and a compile-time way to list, name, check and parse their
 * values. An EnumInfo<T> specialisation supplies the type name and the entries, and the GameEnum
 * concept admits just the types that have one. The function templates at the end read that table
 * by linear scan, so an enumerator missing from it is unknown to them even though the compiler
 * accepts it. Enums.cpp checks the order and names of the tables at build time. A new enumeration
 * therefore needs its declaration, its EnumInfo table and a place in those checks.
 */
#pragma once
// Every enumeration of the game, with the exact value names players and analytics see.
//
// Each enumeration has an EnumInfo<T> table (type name plus every value with its declared name, in value
// order) so that names, parsing and iteration work the same way for all of them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace game::Enums {

// Values below 2 are column arrows, the others row arrows.
enum class ArrowType : std::int32_t { TopColumn = 0, BottomColumn = 1, LeftRow = 2, RightRow = 3 };

// None is a declared value like the others: GetValues lists it and FromInt(3) returns it, while
// FromInt(4) is empty. A loop over real difficulties has to skip it.
enum class AIDifficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2, None = 3 };

// Lower case on purpose: the names go straight into colour markup.
enum class ColorNames : std::int32_t { white = 0, yellow = 1, red = 2, green = 3 };

// PvP is 0, so a value-initialised GameMode reads as PvP, not as an unset mode.
enum class GameMode : std::int32_t { PvP = 0, PvE = 1, Campaign = 2, RankingMatch = 3, Tutorial = 4 };

// The content of a grid cell; the integer board stores exactly these values.
enum class TokenOwner : std::int32_t { None = 0, Player = 1, Opponent = 2 };

// There is no value for "nobody"; a missing player has to be expressed outside the enumeration,
// for instance with std::optional.
enum class PlayerType : std::int32_t { Player1 = 0, Player2 = 1, AI = 2 };

// The integers do not line up with DailyRewardType: Crystals is 0 here and 1 there, so a cast from
// one to the other would turn Crystals into RankingPoints.
enum class CurrencyType : std::int32_t { Crystals = 0, RankingPoints = 1 };

// Convert to CurrencyType by naming the values, not through the integer.
enum class DailyRewardType : std::int32_t { Token = 0, Crystals = 1 };

// A login streak starts at day 1; there is no day 0.
enum class LoginDay : std::int32_t {
    // Since 0 is not declared, a value-initialised LoginDay fails IsDefined and makes GetEnumName
    // throw.
    Day1 = 1,
    Day2 = 2,
    Day3 = 3,
    Day4 = 4,
    Day5 = 5,
    Day6 = 6,
    Day7 = 7,
    Day8 = 8,
    Day9 = 9,
    Day10 = 10,
    Day11 = 11,
    Day12 = 12,
    Day13 = 13,
    // Enums.cpp asserts that the days run from 1 without gaps and that there are 14, so a further
    // day also needs a table entry, a larger array size and a changed assertion.
    Day14 = 14
};

// The build checks demand increasing values here but not gapless ones, so code must not assume
// that each integer between the first and the last is declared.
enum class SoundType : std::int32_t {
    PositiveClick1 = 0,
    PositiveClick2 = 1,
    NegativeClick = 2,
    GameWin = 3,
    GameLost = 4,
    DropPiece = 5
};

// The states exclude one another as values: Active does not compare equal to Purchased, so a test
// meant to accept both must name both.
enum class TokenState : std::int32_t { NotPurchased = 0, Purchased = 1, Active = 2 };

// Player is 0 here but 1 in TokenOwner, so the two cannot be exchanged by a cast.
enum class TurnType : std::int32_t { PlayerTurn = 0, OpponentTurn = 1 };

// Zero is Victory, so a value-initialised result reads as a win; a match without a result needs
// its own representation.
enum class MatchResult : std::int32_t { Victory = 0, Defeat = 1, Draw = 2 };

enum class LeaderboardMode : std::int32_t { Player = 0, Top10 = 1 };

// Value initialisation gives Overall.
enum class LeaderboardType : std::int32_t { Overall = 0, Daily = 1, Weekly = 2, Monthly = 3 };

// The number in each name is one higher than the integer: Step1ShowGameGoal is 0 and
// Step17TutorialFinished is 16. Use ToInt plus 1 to get the step number in the name.
enum class TutorialStep : std::int32_t {
    Step1ShowGameGoal = 0,
    Step2GameGoalVertically = 1,
    Step3GameGoalHorizontally = 2,
    Step4GameGoalDiagonally = 3,
    // From here to Step16 the names alternate between bot and player, and the field number is the
    // step number less 4: Step5 goes with field 1, Step16 with field 12.
    Step5BotPutsOnField1 = 4,
    Step6PlayerPutsOnField2 = 5,
    Step7BotPutsOnField3 = 6,
    Step8PlayerPutsOnField4 = 7,
    Step9BotPutsOnField5 = 8,
    Step10PlayerBlocksBotOnField6 = 9,
    Step11BotPutsOnField7 = 10,
    Step12PlayerPutsOnField8 = 11,
    Step13BotPutsOnField9 = 12,
    Step14PlayerPutsOnField10 = 13,
    Step15BotPutsOnField11 = 14,
    Step16PlayerFinishesMatchOnField12 = 15,
    // Enums.cpp asserts 17 gapless steps from 0. Inserting a step in the middle shifts the
    // integers after it, which changes the meaning of any number already stored.
    Step17TutorialFinished = 16
};

// The table rows rely on this member order for their brace initialisation. The names are views of
// string literals, so they stay valid for the whole run.
template <typename T> struct EnumEntry {
    T value;
    std::string_view name;
};

// Specialised below for every enumeration of the game.
template <typename T> struct EnumInfo;

// EnumInfo has no general definition, so for an enumeration without a table the requirement is
// simply false and the compiler reports an unmet constraint. The concept asks only that ENTRIES
// exists; its contents are checked in Enums.cpp.
template <typename T>
concept GameEnum = std::is_enum_v<T> && requires {
    { EnumInfo<T>::TYPE_NAME } -> std::convertible_to<std::string_view>;
    EnumInfo<T>::ENTRIES;
};

template <> struct EnumInfo<ArrowType> {
    static constexpr std::string_view TYPE_NAME = "ArrowType";
    // The array size is written by hand. Too many rows do not compile; too few leave a
    // value-initialised row with an empty name, which the checks in Enums.cpp reject. The outer
    // braces belong to std::array, the next pair to the array inside it.
    static constexpr std::array<EnumEntry<ArrowType>, 4> ENTRIES{{{ArrowType::TopColumn, "TopColumn"},
                                                                  {ArrowType::BottomColumn, "BottomColumn"},
                                                                  {ArrowType::LeftRow, "LeftRow"},
                                                                  {ArrowType::RightRow, "RightRow"}}};
};

template <> struct EnumInfo<AIDifficulty> {
    static constexpr std::string_view TYPE_NAME = "AIDifficulty";
    // Because "None" is a row, Parse("None") returns a filled optional holding AIDifficulty::None,
    // which differs from the empty optional for an unknown name.
    static constexpr std::array<EnumEntry<AIDifficulty>, 4> ENTRIES{{{AIDifficulty::Easy, "Easy"},
                                                                     {AIDifficulty::Medium, "Medium"},
                                                                     {AIDifficulty::Hard, "Hard"},
                                                                     {AIDifficulty::None, "None"}}};
};

template <> struct EnumInfo<ColorNames> {
    static constexpr std::string_view TYPE_NAME = "ColorNames";
    // Parse("yellow") succeeds and Parse("Yellow") does not. Changing the case of a name alters
    // both the parsing and the text that GetEnumName hands out.
    static constexpr std::array<EnumEntry<ColorNames>, 4> ENTRIES{{{ColorNames::white, "white"},
                                                                   {ColorNames::yellow, "yellow"},
                                                                   {ColorNames::red, "red"},
                                                                   {ColorNames::green, "green"}}};
};

template <> struct EnumInfo<GameMode> {
    static constexpr std::string_view TYPE_NAME = "GameMode";
    static constexpr std::array<EnumEntry<GameMode>, 5> ENTRIES{{{GameMode::PvP, "PvP"},
                                                                 {GameMode::PvE, "PvE"},
                                                                 {GameMode::Campaign, "Campaign"},
                                                                 {GameMode::RankingMatch, "RankingMatch"},
                                                                 {GameMode::Tutorial, "Tutorial"}}};
};

template <> struct EnumInfo<TokenOwner> {
    static constexpr std::string_view TYPE_NAME = "TokenOwner";
    // Names are unique only within one table: "None" also occurs in AIDifficulty, so a name stored
    // without its type is ambiguous.
    static constexpr std::array<EnumEntry<TokenOwner>, 3> ENTRIES{
        {{TokenOwner::None, "None"}, {TokenOwner::Player, "Player"}, {TokenOwner::Opponent, "Opponent"}}};
};

template <> struct EnumInfo<PlayerType> {
    static constexpr std::string_view TYPE_NAME = "PlayerType";
    static constexpr std::array<EnumEntry<PlayerType>, 3> ENTRIES{
        {{PlayerType::Player1, "Player1"}, {PlayerType::Player2, "Player2"}, {PlayerType::AI, "AI"}}};
};

template <> struct EnumInfo<CurrencyType> {
    static constexpr std::string_view TYPE_NAME = "CurrencyType";
    static constexpr std::array<EnumEntry<CurrencyType>, 2> ENTRIES{
        {{CurrencyType::Crystals, "Crystals"}, {CurrencyType::RankingPoints, "RankingPoints"}}};
};

template <> struct EnumInfo<DailyRewardType> {
    static constexpr std::string_view TYPE_NAME = "DailyRewardType";
    // "Crystals" is in the CurrencyType table too, so going from one type to the other by name
    // works where the integers would not match.
    static constexpr std::array<EnumEntry<DailyRewardType>, 2> ENTRIES{
        {{DailyRewardType::Token, "Token"}, {DailyRewardType::Crystals, "Crystals"}}};
};

template <> struct EnumInfo<LoginDay> {
    static constexpr std::string_view TYPE_NAME = "LoginDay";
    // Rows are indexed from 0 and days from 1, so day n sits at index n - 1: Day14 is ENTRIES[13].
    static constexpr std::array<EnumEntry<LoginDay>, 14> ENTRIES{{{LoginDay::Day1, "Day1"},
                                                                  {LoginDay::Day2, "Day2"},
                                                                  {LoginDay::Day3, "Day3"},
                                                                  {LoginDay::Day4, "Day4"},
                                                                  {LoginDay::Day5, "Day5"},
                                                                  {LoginDay::Day6, "Day6"},
                                                                  {LoginDay::Day7, "Day7"},
                                                                  {LoginDay::Day8, "Day8"},
                                                                  {LoginDay::Day9, "Day9"},
                                                                  {LoginDay::Day10, "Day10"},
                                                                  {LoginDay::Day11, "Day11"},
                                                                  {LoginDay::Day12, "Day12"},
                                                                  {LoginDay::Day13, "Day13"},
                                                                  {LoginDay::Day14, "Day14"}}};
};

template <> struct EnumInfo<SoundType> {
    static constexpr std::string_view TYPE_NAME = "SoundType";
    // The names repeat the enumerators letter for letter; renaming an enumerator means changing
    // its string as well, as nothing compares the two.
    static constexpr std::array<EnumEntry<SoundType>, 6> ENTRIES{
        {{SoundType::PositiveClick1, "PositiveClick1"},
         {SoundType::PositiveClick2, "PositiveClick2"},
         {SoundType::NegativeClick, "NegativeClick"},
         {SoundType::GameWin, "GameWin"},
         {SoundType::GameLost, "GameLost"},
         {SoundType::DropPiece, "DropPiece"}}};
};

template <> struct EnumInfo<TokenState> {
    static constexpr std::string_view TYPE_NAME = "TokenState";
    static constexpr std::array<EnumEntry<TokenState>, 3> ENTRIES{{{TokenState::NotPurchased, "NotPurchased"},
                                                                   {TokenState::Purchased, "Purchased"},
                                                                   {TokenState::Active, "Active"}}};
};

template <> struct EnumInfo<TurnType> {
    static constexpr std::string_view TYPE_NAME = "TurnType";
    static constexpr std::array<EnumEntry<TurnType>, 2> ENTRIES{
        {{TurnType::PlayerTurn, "PlayerTurn"}, {TurnType::OpponentTurn, "OpponentTurn"}}};
};

template <> struct EnumInfo<MatchResult> {
    static constexpr std::string_view TYPE_NAME = "MatchResult";
    static constexpr std::array<EnumEntry<MatchResult>, 3> ENTRIES{
        {{MatchResult::Victory, "Victory"}, {MatchResult::Defeat, "Defeat"}, {MatchResult::Draw, "Draw"}}};
};

template <> struct EnumInfo<LeaderboardMode> {
    static constexpr std::string_view TYPE_NAME = "LeaderboardMode";
    static constexpr std::array<EnumEntry<LeaderboardMode>, 2> ENTRIES{
        {{LeaderboardMode::Player, "Player"}, {LeaderboardMode::Top10, "Top10"}}};
};

template <> struct EnumInfo<LeaderboardType> {
    static constexpr std::string_view TYPE_NAME = "LeaderboardType";
    static constexpr std::array<EnumEntry<LeaderboardType>, 4> ENTRIES{
        {{LeaderboardType::Overall, "Overall"},
         {LeaderboardType::Daily, "Daily"},
         {LeaderboardType::Weekly, "Weekly"},
         {LeaderboardType::Monthly, "Monthly"}}};
};

template <> struct EnumInfo<TutorialStep> {
    static constexpr std::string_view TYPE_NAME = "TutorialStep";
    // Values start at 0 without gaps, so here the row index equals the integer of the step.
    static constexpr std::array<EnumEntry<TutorialStep>, 17> ENTRIES{{
        {TutorialStep::Step1ShowGameGoal, "Step1ShowGameGoal"},
        {TutorialStep::Step2GameGoalVertically, "Step2GameGoalVertically"},
        {TutorialStep::Step3GameGoalHorizontally, "Step3GameGoalHorizontally"},
        {TutorialStep::Step4GameGoalDiagonally, "Step4GameGoalDiagonally"},
        {TutorialStep::Step5BotPutsOnField1, "Step5BotPutsOnField1"},
        {TutorialStep::Step6PlayerPutsOnField2, "Step6PlayerPutsOnField2"},
        {TutorialStep::Step7BotPutsOnField3, "Step7BotPutsOnField3"},
        {TutorialStep::Step8PlayerPutsOnField4, "Step8PlayerPutsOnField4"},
        {TutorialStep::Step9BotPutsOnField5, "Step9BotPutsOnField5"},
        {TutorialStep::Step10PlayerBlocksBotOnField6, "Step10PlayerBlocksBotOnField6"},
        {TutorialStep::Step11BotPutsOnField7, "Step11BotPutsOnField7"},
        {TutorialStep::Step12PlayerPutsOnField8, "Step12PlayerPutsOnField8"},
        {TutorialStep::Step13BotPutsOnField9, "Step13BotPutsOnField9"},
        {TutorialStep::Step14PlayerPutsOnField10, "Step14PlayerPutsOnField10"},
        {TutorialStep::Step15BotPutsOnField11, "Step15BotPutsOnField11"},
        {TutorialStep::Step16PlayerFinishesMatchOnField12, "Step16PlayerFinishesMatchOnField12"},
        {TutorialStep::Step17TutorialFinished, "Step17TutorialFinished"},
    }};
};

// The integer of a value, as stored in saves and sent to analytics.
template <GameEnum T> constexpr std::int32_t ToInt(T value) {
    // The enumerations above all have std::int32_t as their underlying type, so nothing is lost,
    // and an undeclared value passes through unchanged.
    return static_cast<std::int32_t>(value);
}

// The name of the enumeration type itself ("AIDifficulty").
template <GameEnum T> constexpr std::string_view GetTypeName() {
    return EnumInfo<T>::TYPE_NAME;
}

// Every declared value with its name, in value order.
template <GameEnum T> constexpr std::span<const EnumEntry<T>> GetEntries() {
    // The span refers to the static table, so it copies nothing and does not dangle.
    return EnumInfo<T>::ENTRIES;
}

// Every declared value, in value order: `for (auto d : Enums::GetValues<AIDifficulty>())`.
template <GameEnum T> constexpr auto GetValues() {
    // Returns an array of its own, sized from the table, so it can be looped over directly or kept
    // as a constant.
    std::array<T, EnumInfo<T>::ENTRIES.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = EnumInfo<T>::ENTRIES[i].value;
    }
    return values;
}

// The number of rows, not the highest integer: TutorialStep has 17 rows and ends at 16.
template <GameEnum T> constexpr std::size_t GetCount() {
    return EnumInfo<T>::ENTRIES.size();
}

// An enumeration with a fixed underlying type can hold any 32-bit integer, so
// static_cast<LoginDay>(0) is legal C++ yet gives false here.
template <GameEnum T> constexpr bool IsDefined(T value) {
    for (const auto& entry : EnumInfo<T>::ENTRIES) {
        if (entry.value == value) {
            return true;
        }
    }
    return false;
}

// The declared value whose integer is `number`, if there is one.
template <GameEnum T> constexpr std::optional<T> FromInt(std::int32_t number) {
    // Unlike a cast, this yields declared values only, which suits numbers read from storage:
    // LoginDay 14 is found, 0 and 15 give an empty result.
    for (const auto& entry : EnumInfo<T>::ENTRIES) {
        if (ToInt(entry.value) == number) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// The declared value with exactly this name (case matters: "yellow", "Easy").
template <GameEnum T> constexpr std::optional<T> Parse(std::string_view name) {
    // The reverse of GetEnumName. Nothing is trimmed or folded, and an empty string finds nothing
    // because the checked tables hold no empty names.
    for (const auto& entry : EnumInfo<T>::ENTRIES) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// The declared name of a value ("Easy", "Player2", "yellow"). A value outside the declared ones is a
// programming error: the names end up on screen and in analytics, so it is never silently replaced.
template <GameEnum T> constexpr std::string_view GetEnumName(T value) {
    for (const auto& entry : EnumInfo<T>::ENTRIES) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    // At run time, 7 as an AIDifficulty gives "GetEnumName -- 7 is not a value of AIDifficulty."
    // In a constant expression, reaching the throw stops the build instead.
    throw std::invalid_argument(std::string("GetEnumName -- ") + std::to_string(ToInt(value)) +
                                " is not a value of " + std::string(EnumInfo<T>::TYPE_NAME) + ".");
}

} // namespace game::Enums
