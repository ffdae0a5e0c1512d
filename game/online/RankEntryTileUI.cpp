/*
 * Turns one leaderboard entry into a visible row and, on the player's own row, a tap into a
 * nickname change. InitTile fills the parts handed over by SetParts and works out whether the row
 * offers the change; that one flag then drives the button, the row's height and the check made on
 * a tap. Awake must have found the button before InitTile can dress it.
 */
#include "game/online/RankEntryTileUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/NumericExtensions.h"
#include "game/online/LeaderboardsWindow.h"
#include "game/profile/PlayerManager.h"
#include "game/profile/SpritesLoaderManager.h"
#include "game/shell/IMainMenu.h"

namespace game {

void RankEntryTileUI::SetParts(const Parts& parts) {
    _rankText = parts.rankText;
    _playerNameText = parts.playerNameText;
    _rankingScoreText = parts.rankingScoreText;
    _tokenImage = parts.tokenImage;
    _playerBackground = parts.playerBackground;
    _othersBackground = parts.othersBackground;
    _height = parts.height;
    _offerHeight = parts.offerHeight;
}

void RankEntryTileUI::Awake() {
    _changeNicknameButton = GetComponent<engine::ui::Button>();
    if (auto* button = _changeNicknameButton.Get())
        _click = button->OnClick.Subscribe([this] { TryChangeNickname(); });
}

void RankEntryTileUI::InitTile(const PlayerLeaderboardEntry& entry) {
    GetGameObject().SetActive(true);
    PlayerManager* players = PlayerManager::Instance();
    const auto nickname = players ? players->GetPlayer().PlayerPlayFabAccountInfo().nickname : std::nullopt;
    // The row is recognised by display name, not by an account ID, and no row counts as the
    // player's while the profile holds no nickname.
    _isPlayer = nickname && entry.DisplayName == *nickname;
    if (auto* image = _tokenImage.Get()) {
        SpritesLoaderManager* sprites = SpritesLoaderManager::Instance();
        if (auto sprite = sprites ? sprites->LoadTokenSkin(entry.Profile.AvatarUrl) : nullptr)
            image->SetSprite(sprite->Path() + "/" + sprite->Name());
    }
    // Positions count from 0, so the leader's 0 is shown as 1.
    if (auto* label = _rankText.Get())
        label->SetText(std::to_string(entry.Position + 1));
    if (auto* label = _playerNameText.Get()) {
        label->SetRichTextEnabled(false); // another player's name from the service, drawn as typed
        label->SetText(entry.DisplayName);
    }
    if (auto* label = _rankingScoreText.Get())
        label->SetText(NumericExtensions::ConvertToThousandsFormat(entry.StatValue) + " pts");
    _offersNicknameChange = _isPlayer && players && !players->GetPlayer().HasChangedNickname();
    if (auto* button = _changeNicknameButton.Get()) {
        if (auto* background = button->GetComponent<engine::ui::Image>())
            background->SetSprite(_isPlayer ? _playerBackground : _othersBackground);
        button->SetInteractable(_offersNicknameChange);
    }
    // Set on each call, so with the default heights a tile that offered the change at 144 goes
    // back to 94 when reused for another entry; the width is kept.
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        rect->SetSizeDelta({rect->SizeDelta().x, _offersNicknameChange ? _offerHeight : _height});
}

void RankEntryTileUI::Hide() {
    GetGameObject().SetActive(false);
}

void RankEntryTileUI::TryChangeNickname() {
    PlayerManager* players = PlayerManager::Instance();
    // The profile is asked again, because the nickname may have been changed since InitTile filled
    // the row.
    if (!_offersNicknameChange || !players || players->GetPlayer().HasChangedNickname())
        return;
    IMainMenu* menu = IMainMenu::Of(GetWorld());
    auto* window = GetWorld().FindObjectOfType<LeaderboardsWindow>(true);
    if (!menu)
        return;
    // The popup's action runs later, when the list may be gone; the handle then tests false and no
    // reload is made.
    engine::Handle<LeaderboardsWindow> leaderboards(window);
    menu->ShowEnterNicknamePopup([leaderboards] {
        if (leaderboards)
            leaderboards->RefreshLeaderboards();
    });
}

} // namespace game
