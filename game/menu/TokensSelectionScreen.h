#pragma once
// The skins screen: one view per skin offered to the player, where the player buys and selects skins,
// with the crystal balance above them. The back button leaves for the main menu.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/profile/TokenPreset.h"
#include "game/profile/TokenView.h"
#include "game/shell/ButtonWithText.h"
#include "game/shell/Screen.h"

#include <functional>
#include <optional>
#include <vector>

namespace game {

class TokensSelectionScreen : public Screen<TokensSelectionScreen> {
public:
    // A daily-reward skin not owned yet was chosen (the daily login window opens on it).
    engine::Event<const TokenPreset&> OnDailyRewardTokenChosen;

    struct Parts {
        ButtonWithText* backButton = nullptr;
        std::vector<TokenView*> tokenViews;
    };
    // Set by whoever builds the screen, before it wakes.
    void SetParts(const Parts& parts);
    // The skins offered, in order; without a call, every loaded preset but the opponent's.
    void SetTokenPresets(std::vector<TokenPreset> presets) { _tokenPresets = std::move(presets); }
    const std::vector<TokenPreset>& TokenPresets();
    // What the back button opens after this screen turns off (the main menu).
    void SetBackAction(std::function<void()> action) { _backAction = std::move(action); }

    // Sets up every view with its skin, then turns the screen on.
    void ShowTokenSelectionScreen();
    void RefreshViews();
    void OnBack() override;

protected:
    void Awake() override;

private:
    engine::Handle<ButtonWithText> _backButton;
    std::vector<engine::Handle<TokenView>> _tokenViews;
    std::optional<std::vector<TokenPreset>> _tokenPresets;
    std::function<void()> _backAction;
    engine::SubscriptionBag _subscriptions;
};

} // namespace game
