#pragma once
// One skin on the skins screen: its picture (a dark silhouette until owned), a buy button with the price
// for a skin that is sold and not owned, a select button ("Select", "Active", or the login streak that
// gives a daily-reward skin) and a checkmark on the selected skin.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/core/Enums.h"
#include "game/profile/ButtonWithCurrencyCost.h"
#include "game/profile/TokenPreset.h"
#include "game/shell/ButtonWithText.h"

#include <optional>

namespace game {

class TokenView : public engine::Component {
public:
    // A daily-reward skin not owned yet was chosen: the daily login window should open.
    engine::Event<const TokenPreset&> OnDailyRewardTokenChosen;

    struct Parts {
        engine::ui::Image* tokenIcon = nullptr;
        ButtonWithCurrencyCost* buyTokenButton = nullptr;
        ButtonWithText* selectTokenButton = nullptr;
        engine::GameObject* checkmark = nullptr;
    };
    // Set by whoever builds the view, before it wakes.
    void SetParts(const Parts& parts);

    // Shows the skin in its state for the player.
    void SetupView(const TokenPreset& tokenPreset);
    const std::optional<TokenPreset>& CurrentTokenPreset() const { return _currentTokenPreset; }
    Enums::TokenState CurrentTokenState() const { return _currentTokenState; }
    void SetAnimTime(float seconds) { _animTime = seconds; }

    // The buy button's action: grants the skin (the button then spends the price).
    void BuyToken();
    // The select button's action.
    void TrySelectToken();

protected:
    void Awake() override;
    void Start() override;

private:
    void ReadState();
    void TintIcon(engine::Color color, float seconds);
    void SetupSelectButton();

    engine::Handle<engine::ui::Image> _tokenIcon;
    engine::Handle<ButtonWithCurrencyCost> _buyTokenButton;
    engine::Handle<ButtonWithText> _selectTokenButton;
    engine::Handle<engine::GameObject> _checkmark;
    std::optional<TokenPreset> _currentTokenPreset;
    Enums::TokenState _currentTokenState = Enums::TokenState::NotPurchased;
    float _animTime = 1;
    engine::SubscriptionBag _subscriptions;
    engine::Subscription _tokenChanged;
};

} // namespace game
