#pragma once
// The crystals: the game's one spendable currency, earned in matches and spent on token skins.
#include "game/profile/Currency.h"

namespace game {

class Crystals : public Currency {
public:
    explicit Crystals(int currencyAmount) : Currency(Enums::CurrencyType::Crystals, currencyAmount) {}
};

} // namespace game
