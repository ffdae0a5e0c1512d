#pragma once
// A balance on screen: the amount and the currency's icon, redrawn on every change of the balance with
// a short pulse of the icon (changes during a pulse update the text but start no new pulse).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Sequence.h"
#include "game/profile/CurrencyViewData.h"

#include <memory>

namespace game {

class Currency;

class CurrencyPanel : public engine::Component {
public:
    const CurrencyViewData& GetCurrencyViewData() const { return _currencyViewData; }
    // Set by whoever builds the panel, before it starts.
    void SetCurrencyViewData(CurrencyViewData data) { _currencyViewData = std::move(data); }
    void SetPulsingAnimationTime(float seconds) { _pulsingAnimationTime = seconds; }
    float PulsingAnimationTime() const { return _pulsingAnimationTime; }
    bool IsPulsing() const { return _isPulsing; }
    // The shown currency, found at start; null for one the profile does not hold.
    Currency* GetCurrency() const { return _currency; }

protected:
    void Start() override { InitCurrencyPanel(); }
    // Sets the icon, then finds the profile's currency of the panel's type, watches it and writes its
    // balance. A panel for a currency the profile does not hold shows only its icon.
    virtual void InitCurrencyPanel();

private:
    void RefreshCurrency(Currency& currency);
    void Pulse();

    CurrencyViewData _currencyViewData;
    Currency* _currency = nullptr;
    bool _isPulsing = false;
    float _pulsingAnimationTime = 0.3f;
    engine::Subscription _currencyChanged;
};

} // namespace game
