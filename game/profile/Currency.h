#pragma once
// A balance of one kind of currency, with its change event. The profile holds one per currency it
// keeps (only crystals); widgets watch the event to redraw. Nothing here saves the profile.
#include "engine/core/Event.h"
#include "game/core/Enums.h"

namespace game {

class Currency {
public:
    explicit Currency(int currencyAmount) : _currencyAmount(currencyAmount) {}
    virtual ~Currency() = default;
    Currency(const Currency&) = delete;
    Currency& operator=(const Currency&) = delete;

    Enums::CurrencyType CurrencyType() const { return _currencyType; }
    int GetCurrencyAmount() const { return _currencyAmount; }

    // Adds `amount` (a negative amount lowers the balance); raises OnCurrencyAmountChanged unless it is 0.
    virtual void AddCurrency(int amount);
    // Takes `amount` when the balance covers it and answers true; otherwise (also for a negative amount)
    // changes nothing.
    virtual bool SpendCurrency(int amount);
    virtual bool HasEnoughCurrency(int amount) const;

    // Raised after every change of the balance, with this currency.
    engine::Event<Currency&> OnCurrencyAmountChanged;

protected:
    Currency(Enums::CurrencyType type, int currencyAmount)
        : _currencyType(type), _currencyAmount(currencyAmount) {}

private:
    Enums::CurrencyType _currencyType = Enums::CurrencyType::Crystals;
    int _currencyAmount = 0;
};

} // namespace game
