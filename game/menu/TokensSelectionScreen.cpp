/*
 * Matches the offered skins with the screen's views and passes on the choice of a daily-reward
 * skin. SetParts has to run before Awake, which subscribes to the back button and views stored by
 * then. The skins are loaded at the first request and kept, unless SetTokenPresets has supplied
 * them already. ShowTokenSelectionScreen fills the views before the screen turns on, so no view
 * appears with old content.
 */
#include "game/menu/TokensSelectionScreen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/menu/DailyLoginWindow.h"
#include "game/profile/TokenPresetLoader.h"

namespace game {

void TokensSelectionScreen::SetParts(const Parts& parts) {
    _backButton = parts.backButton;
    _tokenViews.clear();
    for (TokenView* view : parts.tokenViews)
        _tokenViews.emplace_back(view);
}

void TokensSelectionScreen::Awake() {
    Screen<TokensSelectionScreen>::Awake();
    if (IsDuplicate())
        return;
    engine::Handle<TokensSelectionScreen> self(this);
    if (auto* back = _backButton.Get())
        _subscriptions += back->OnClickAction.Subscribe([self] {
            if (self)
                self->OnBack();
        });
    for (auto& view : _tokenViews)
        if (TokenView* v = view.Get())
            _subscriptions += v->OnDailyRewardTokenChosen.Subscribe([self](const TokenPreset& preset) {
                if (!self)
                    return;
                // Listeners hear of the choice before the daily login window is opened.
                self->OnDailyRewardTokenChosen.Invoke(preset);
                // Where the skin is won; a scene without the window (the gallery's) only hears of it.
                if (auto* window = self->GetGameObject().GetWorld().FindObjectOfType<DailyLoginWindow>(true))
                    window->ShowDailyRewardWindow();
            });
}

const std::vector<TokenPreset>& TokensSelectionScreen::TokenPresets() {
    // Tests whether a list was set, not whether it has entries: an empty list counts as loaded and
    // isn't read again.
    if (!_tokenPresets)
        _tokenPresets = TokenPresetLoader::GetTokensForPlayer(TokenPresetLoader::LoadAll());
    return *_tokenPresets;
}

void TokensSelectionScreen::RefreshViews() {
    const auto& presets = TokenPresets();
    if (presets.size() != _tokenViews.size())
        engine::Log::Warning("[TokensSelectionScreen] {} skins for {} views", presets.size(),
                             _tokenViews.size());
    // Pairs by index. With 3 skins and 5 views, views 0 to 2 are set up and 3 and 4 are hidden;
    // with 6 skins the last one has no view.
    for (size_t i = 0; i < _tokenViews.size(); ++i) {
        TokenView* view = _tokenViews[i].Get();
        if (!view)
            continue;
        // A view without a skin (fewer skins could be read than the screen has room for) stays hidden.
        view->GetGameObject().SetActive(i < presets.size());
        if (i < presets.size())
            view->SetupView(presets[i]);
    }
}

void TokensSelectionScreen::ShowTokenSelectionScreen() {
    RefreshViews();
    TurnOnScreen();
}

void TokensSelectionScreen::OnBack() {
    TurnOffScreen();
    if (_backAction)
        _backAction();
}

} // namespace game
