#pragma once
// A button with a price: enabled only while the watched balance covers the price; a click runs the
// button's actions (granting what is bought), then spends the price. A tap while the balance is short is
// refused with the negative click sound and changes nothing.
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "game/profile/CurrencyViewData.h"
#include "game/shell/ButtonWithText.h"

#include <optional>

namespace game {

class Currency;

class ButtonWithCurrencyCost : public ButtonWithText, public engine::ui::IPointerClickHandler {
public:
    // Raised after a click spent the price.
    engine::Event<int> OnCurrencySpent;
    // Raised when a tap or a click is refused because the balance is short (after the negative sound).
    engine::Event<> OnRefused;

    CurrencyViewData& GetCurrencyViewData() { return _currencyViewData; }
    // Set by whoever builds the button, before it starts.
    void SetCurrencyViewData(CurrencyViewData data) { _currencyViewData = std::move(data); }
    int CurrencyCost() const { return _currencyCost; }
    bool IsMaxedOut() const { return _isMaxedOut; }
    Currency* GetCurrency() const { return _currency; }

    // The price becomes the currency's balance and the shown type its type; then the start-up steps again.
    void Init(Currency& currency);
    // A new price: clears the maxed-out state, writes the price and refreshes the enabled state.
    void SetNewCurrencyCost(int cost);
    // Disabled for good with "MAX" as its price, until a new price is set.
    void SetUpgradeToMaxLvl();

    // Refuses (false) when the balance is short; else runs the actions and spends the price unless the
    // validation said no (then false).
    std::optional<bool> OnClick() override;
    // A tap on the button while it is disabled for a short balance: the refusal.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitButton();
    void SubscribeToCurrency();
    void RefreshInteractable();
    void Refuse();

    CurrencyViewData _currencyViewData;
    int _currencyCost = 0;
    Currency* _currency = nullptr;
    bool _isMaxedOut = false;
    // The frame of the last click, so the tap that made it is not also taken for a refusal.
    long _lastClickFrame = -1;
    engine::Subscription _currencyChanged;
};

} // namespace game
