#include "game/profile/Currency.h"

#include <algorithm>
#include <limits>

namespace game {

void Currency::AddCurrency(int amount) {
    if (amount == 0)
        return;
    // A balance beyond the int range stops at its edge rather than wrapping round.
    const long long sum = static_cast<long long>(_currencyAmount) + amount;
    _currencyAmount = static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    OnCurrencyAmountChanged(*this);
}

bool Currency::SpendCurrency(int amount) {
    // Spending a negative amount would be a gain in disguise.
    if (amount < 0 || !HasEnoughCurrency(amount))
        return false;
    AddCurrency(-amount);
    return true;
}

bool Currency::HasEnoughCurrency(int amount) const {
    return _currencyAmount >= amount;
}

} // namespace game
