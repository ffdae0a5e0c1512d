#include "game/core/Enums.h"

// The name tables are written by hand next to the enumerations; these checks keep them honest at build
// time: every table lists distinct values in increasing order with non-empty, distinct names.
namespace game::Enums {
namespace {

template <GameEnum T> constexpr bool IsWellFormed() {
    constexpr auto entries = EnumInfo<T>::ENTRIES;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name.empty()) {
            return false;
        }
        if (i > 0 && ToInt(entries[i - 1].value) >= ToInt(entries[i].value)) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (entries[j].name == entries[i].name) {
                return false;
            }
        }
    }
    return !entries.empty();
}

// Numbered enumerations must have no gaps, so that "value i" exists for every i in their range.
template <GameEnum T> constexpr bool IsContiguousFrom(std::int32_t first) {
    constexpr auto entries = EnumInfo<T>::ENTRIES;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (ToInt(entries[i].value) != first + static_cast<std::int32_t>(i)) {
            return false;
        }
    }
    return true;
}

template <GameEnum... Ts> constexpr bool AllWellFormed() {
    return (IsWellFormed<Ts>() && ...);
}

static_assert(AllWellFormed<ArrowType, AIDifficulty, ColorNames, GameMode, TokenOwner, PlayerType,
                            CurrencyType, DailyRewardType, LoginDay, SoundType, TokenState, TurnType,
                            MatchResult, LeaderboardMode, LeaderboardType, TutorialStep>());
static_assert(IsContiguousFrom<AIDifficulty>(0) && IsContiguousFrom<ArrowType>(0));
static_assert(IsContiguousFrom<LoginDay>(1) && GetCount<LoginDay>() == 14);
static_assert(IsContiguousFrom<TutorialStep>(0) && GetCount<TutorialStep>() == 17);
static_assert(GetEnumName(ColorNames::yellow) == "yellow");
static_assert(FromInt<AIDifficulty>(4) == std::nullopt);

} // namespace
} // namespace game::Enums
