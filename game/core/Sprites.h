#pragma once
// Inline picture tags of the text renderer: a currency icon drawn inside a text.
#include "game/core/Enums.h"

#include <string_view>

namespace game::Sprites {

inline constexpr std::string_view crystalsSprite = "<sprite name=\"Crystals\">";
inline constexpr std::string_view rankingPointsSprite = "<sprite name=\"RankingPoints\">";

std::string_view GetCurrencySprite(Enums::CurrencyType currencyType);

} // namespace game::Sprites
