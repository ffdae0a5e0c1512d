#pragma once
// The saved form of a currency balance: its kind (written as its number) and its amount.
#include "game/core/Enums.h"

namespace game {

class Currency;

struct CurrencyJSON {
    Enums::CurrencyType currencyType = Enums::CurrencyType::Crystals;
    int currencyAmount = 0;

    CurrencyJSON() = default;
    explicit CurrencyJSON(const Currency& currency);

    bool operator==(const CurrencyJSON&) const = default;
};

} // namespace game
