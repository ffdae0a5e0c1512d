#include "game/profile/ButtonWithCurrencyCost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ControlGroup.h"
#include "game/audio/SoundsManager.h"
#include "game/profile/Currency.h"
#include "game/profile/PlayerManager.h"
#include "game/shell/ButtonClickSound.h"

namespace game {

namespace {
constexpr const char* MAX_TEXT = "MAX";
}

void ButtonWithCurrencyCost::Start() {
    InitButton();
}

void ButtonWithCurrencyCost::InitButton() {
    _currencyViewData.SetCurrencyIcon();
    SubscribeToCurrency();
    SetNewCurrencyCost(_currencyCost);
}

void ButtonWithCurrencyCost::Init(Currency& currency) {
    _currencyCost = currency.GetCurrencyAmount();
    _currencyViewData.CurrencyType = currency.CurrencyType();
    InitButton();
}

void ButtonWithCurrencyCost::SubscribeToCurrency() {
    _currencyChanged.Reset();
    auto* manager = PlayerManager::Instance();
    _currency = manager ? manager->GetCurrencyType(_currencyViewData.CurrencyType) : nullptr;
    if (_currency)
        _currencyChanged =
            _currency->OnCurrencyAmountChanged.Subscribe([this](Currency&) { RefreshInteractable(); });
}

void ButtonWithCurrencyCost::OnDestroy() {
    _currencyChanged.Reset();
    ButtonWithText::OnDestroy();
}

void ButtonWithCurrencyCost::SetNewCurrencyCost(int cost) {
    _currencyCost = cost;
    _isMaxedOut = false;
    _currencyViewData.RefreshCurrencyValueText(cost);
    if (_currency)
        RefreshInteractable();
}

void ButtonWithCurrencyCost::SetUpgradeToMaxLvl() {
    _isMaxedOut = true;
    ChangeInteractableState(false);
    if (auto* label = _currencyViewData.CurrencyValueText.Get())
        label->SetText(MAX_TEXT);
}

void ButtonWithCurrencyCost::RefreshInteractable() {
    if (_isMaxedOut || !_currency)
        return;
    ChangeInteractableState(_currency->HasEnoughCurrency(_currencyCost));
}

std::optional<bool> ButtonWithCurrencyCost::OnClick() {
    _lastClickFrame = engine::Time::FrameCount();
    const int price = _currencyCost;
    // The button is disabled while the balance is short; a click that still arrives (from code) must not
    // grant anything it cannot pay for.
    if (_isMaxedOut || (_currency && !_currency->HasEnoughCurrency(price))) {
        Refuse();
        return false;
    }
    // What the click grants (a skin) and its price reach the file in one save: a game stopped between
    // them never keeps the one without the other.
    auto* manager = PlayerManager::Instance();
    SaveBatch batch = manager ? manager->BatchSaves() : SaveBatch();
    const std::optional<bool> verdict = ButtonWithText::OnClick();
    if (verdict.has_value() && !*verdict)
        return false;
    if (manager)
        manager->SpendCurrency(_currencyViewData.CurrencyType, price);
    OnCurrencySpent.Invoke(price);
    return true;
}

void ButtonWithCurrencyCost::OnPointerClick(engine::ui::PointerEventData&) {
    auto* button = GetButton();
    // Only the refusal is ours: an enabled button clicks by itself (and may have just disabled itself by
    // spending), and a locked screen takes no taps.
    if (!button || button->Interactable() || _lastClickFrame == engine::Time::FrameCount() || _isMaxedOut ||
        !button->IsActiveAndEnabled() || !engine::ui::ControlGroup::IsInteractable(GetGameObject()))
        return;
    Refuse();
}

void ButtonWithCurrencyCost::Refuse() {
    if (auto* sounds = SoundsManager::Instance()) {
        const auto* clickSound = GetGameObject().GetComponent<ButtonClickSound>();
        sounds->PlayButtonClickSound(clickSound ? clickSound->Negative()
                                                : sounds->GetSound(Enums::SoundType::NegativeClick));
    }
    OnRefused.Invoke();
}

} // namespace game
