/*
 * Finds the currency of the panel's type, writes its balance once without a pulse, then rewrites
 * the label and pulses the icon on each change event.
 */
#include "game/profile/CurrencyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/profile/Currency.h"
#include "game/profile/PlayerManager.h"

namespace game {

void CurrencyPanel::InitCurrencyPanel() {
    _currencyViewData.SetCurrencyIcon();
    // Dropped before the lookup, so a repeated run that finds no currency does not stay subscribed
    // to the former one.
    _currencyChanged.Reset();
    auto* manager = PlayerManager::Instance();
    _currency = manager ? manager->GetCurrencyType(_currencyViewData.CurrencyType) : nullptr;
    if (!_currency)
        return;
    _currencyChanged =
        _currency->OnCurrencyAmountChanged.Subscribe([this](Currency& c) { RefreshCurrency(c); });
    _currencyViewData.RefreshCurrencyValueText(*_currency);
}

void CurrencyPanel::RefreshCurrency(Currency& currency) {
    _currencyViewData.RefreshCurrencyValueText(currency);
    Pulse();
}

void CurrencyPanel::Pulse() {
    engine::ui::Image* icon = _currencyViewData.CurrencyIcon.Get();
    if (_isPulsing || !icon)
        return;
    _isPulsing = true;
    using engine::tween::Scale;
    engine::GameObject& target = icon->GetGameObject();
    const float t = _pulsingAnimationTime;
    auto pulse = engine::tween::Sequence::Create();
    // The shares 0.4, 0.3, 0.2 and 0.1 add up to the whole time: 0.3 s splits into 0.12, 0.09,
    // 0.06 and 0.03 s. The last step brings the scale back to 1.
    pulse->Append(Scale(target, 1.1f, 0.4f * t))
        .Append(Scale(target, 0.9f, 0.3f * t))
        .Append(Scale(target, 1.05f, 0.2f * t))
        .Append(Scale(target, 1.0f, 0.1f * t));
    // The callback holds a handle instead of `this`, so a pulse that outlives the panel finds it
    // empty and writes nothing.
    engine::Handle<CurrencyPanel> self(this);
    pulse->OnComplete([self] {
        if (self)
            self->_isPulsing = false;
    });
}

} // namespace game
