/*
 * Maps a currency to the picture tag that shows its icon in a text.
 */
#include "game/core/Sprites.h"

#include <stdexcept>
#include <string>

namespace game::Sprites {

std::string_view GetCurrencySprite(Enums::CurrencyType currencyType) {
    switch (currencyType) {
    case Enums::CurrencyType::Crystals:
        return crystalsSprite;
    case Enums::CurrencyType::RankingPoints:
        return rankingPointsSprite;
    }
    // Reached by a value with no case above; the message gives its number.
    throw std::invalid_argument("GetCurrencySprite -- no icon for currency " +
                                std::to_string(Enums::ToInt(currencyType)));
}

} // namespace game::Sprites
