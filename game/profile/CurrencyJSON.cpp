/*
 * Copies a balance's kind and amount into the plain struct that is saved.
 */
#include "game/profile/CurrencyJSON.h"

#include "game/profile/Currency.h"

namespace game {

CurrencyJSON::CurrencyJSON(const Currency& currency)
    : currencyType(currency.CurrencyType()), currencyAmount(currency.GetCurrencyAmount()) {}

} // namespace game
