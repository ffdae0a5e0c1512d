/*
 * Shows one token skin with its buy and select buttons and passes their clicks on to the profile.
 * SetupView stores the preset and draws everything; selecting, buying and a change of the
 * profile's current token refresh only what they affect. The state is a cached copy, so ReadState
 * has to run before SetupSelectButton, which draws from it. The parts have to be set before Awake,
 * which subscribes to the buttons.
 */
#include "game/profile/TokenView.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Constants.h"
#include "game/core/GameTexts.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/PlayerManager.h"

namespace game {

using Enums::TokenState;

namespace {
// The day of the login cycle that gives the skin, as the reward table has it.
int RewardDay(const TokenPreset& preset) {
    // The reward manager's answer takes precedence; the preset's own day serves only when there is
    // no manager.
    DailyRewardManager* rewards = DailyRewardManager::Instance();
    return rewards ? rewards->GetTokenRewardDay(preset) : preset.rewardDay;
}
} // namespace

void TokenView::SetParts(const Parts& parts) {
    _tokenIcon = parts.tokenIcon;
    _buyTokenButton = parts.buyTokenButton;
    _selectTokenButton = parts.selectTokenButton;
    _checkmark = parts.checkmark;
}

void TokenView::Awake() {
    // The views' actions are their buttons' click actions; held here so they end with the view.
    engine::Handle<TokenView> self(this);
    if (auto* buy = _buyTokenButton.Get()) {
        _subscriptions += buy->OnClickAction.Subscribe([self] {
            if (self)
                self->BuyToken();
        });
    }
    if (auto* select = _selectTokenButton.Get())
        _subscriptions += select->OnClickAction.Subscribe([self] {
            if (self)
                self->TrySelectToken();
        });
}

void TokenView::Start() {
    auto* manager = PlayerManager::Instance();
    if (!manager)
        return;
    // Keeps views in step: when another skin becomes the current one, this view reads its state
    // again and drops its checkmark. The callback captures this directly, so the subscription must
    // not outlive the view.
    _tokenChanged = manager->GetPlayer().OnCurrentTokenChanged.Subscribe([this] {
        if (!_currentTokenPreset)
            return;
        ReadState();
        SetupSelectButton();
    });
}

void TokenView::ReadState() {
    auto* manager = PlayerManager::Instance();
    // Without a manager or a preset the skin counts as not purchased.
    _currentTokenState = manager && _currentTokenPreset ? manager->GetTokenState(_currentTokenPreset->id)
                                                        : TokenState::NotPurchased;
}

void TokenView::TintIcon(engine::Color color, float seconds) {
    engine::ui::Image* icon = _tokenIcon.Get();
    if (!icon)
        return;
    // A colour tween still running, such as the one BuyToken starts, would otherwise go on
    // overwriting the new colour.
    engine::tween::KillTweensOf(icon);
    engine::ui::TweenColor(*icon, color, seconds);
    // With no duration the colour is also set directly, so it is right when this call returns.
    if (seconds <= 0)
        icon->SetColor(color);
}

void TokenView::SetupView(const TokenPreset& tokenPreset) {
    _currentTokenPreset = tokenPreset;
    // A preset without a picture leaves the icon's sprite as it was.
    if (auto* icon = _tokenIcon.Get(); icon && tokenPreset.skin)
        icon->SetSprite(engine::render::SpriteLibrary::ReferenceOf(*tokenPreset.skin));
    ReadState();
    const bool owned = _currentTokenState != TokenState::NotPurchased;
    TintIcon(owned ? Constants::WHITE : Constants::BLACK, 0);
    SetupSelectButton();

    // The exact opposite of the select button's condition in SetupSelectButton, so one of the two
    // buttons shows and not both. An unowned daily-reward skin, for example, has no buy button but
    // a select button that names its day. A change to one condition needs the same change in the
    // other.
    const bool sold = !owned && !tokenPreset.isDailyRewardToken && !tokenPreset.isPremiumToken;
    if (auto* buy = _buyTokenButton.Get()) {
        buy->GetGameObject().SetActive(sold);
        if (sold)
            buy->SetNewCurrencyCost(tokenPreset.cost);
    }
}

void TokenView::SetupSelectButton() {
    if (!_currentTokenPreset)
        return;
    const TokenPreset& preset = *_currentTokenPreset;
    const bool owned = _currentTokenState != TokenState::NotPurchased;
    if (auto* select = _selectTokenButton.Get()) {
        select->GetGameObject().SetActive(owned || preset.isDailyRewardToken || preset.isPremiumToken);
        // The active skin's button stays visible but cannot be pressed, as there is nothing left
        // to select.
        select->ChangeInteractableState(_currentTokenState != TokenState::Active);
        std::string text;
        if (_currentTokenState == TokenState::Active)
            text = GameTexts::ACTIVE_TOKEN_TEXT;
        else if (owned)
            text = GameTexts::SELECT_TOKEN_TEXT;
        else if (preset.isDailyRewardToken)
            text = GameTexts::GetDailyRewardTokenText(RewardDay(preset));
        select->SetButtonText(text);
    }
    if (auto* checkmark = _checkmark.Get())
        checkmark->SetActive(_currentTokenState == TokenState::Active);
}

void TokenView::TrySelectToken() {
    if (!_currentTokenPreset)
        return;
    auto* manager = PlayerManager::Instance();
    if (!manager)
        return;
    const TokenPreset& preset = *_currentTokenPreset;
    // Ownership is asked of the profile at the click instead of being taken from the cached state.
    const bool owned = manager->DoesPlayerHaveToken(preset.id);
    // Choosing a daily-reward skin not won yet only raises the event; the current skin stays as it
    // is.
    if (preset.isDailyRewardToken && !owned) {
        OnDailyRewardTokenChosen.Invoke(preset);
        return;
    }
    // The profile does not check ownership when selecting; a skin not owned is never selected.
    if (!owned) {
        engine::Log::Warning("[TokenView] {} is not owned and cannot be selected", preset.id);
        return;
    }
    manager->SetToken(preset.id);
    ReadState();
    SetupSelectButton();
}

void TokenView::BuyToken() {
    if (!_currentTokenPreset)
        return;
    auto* manager = PlayerManager::Instance();
    if (!manager)
        return;
    manager->SaveToken(_currentTokenPreset->id);
    ReadState();
    // Fades the dark icon to full colour over _animTime. Calling SetupView here instead would set
    // the colour at once and lose the fade.
    TintIcon(Constants::WHITE, _animTime);
    SetupSelectButton();
    // SetupSelectButton does not touch the buy button, so it is hidden here.
    if (auto* buy = _buyTokenButton.Get())
        buy->GetGameObject().SetActive(false);
}

} // namespace game
