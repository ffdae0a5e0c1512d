#pragma once
// One row of the leaderboards: rank (1-based), nickname, points ("12 345 pts") and the player's skin.
// The player's own row has its own background and, until the player has changed the nickname once,
// opens the nickname popup when tapped; the list reloads after the change.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/online/PlayFabClientAPI.h"

#include <functional>
#include <string>

namespace game {

class RankEntryTileUI : public engine::Component {
public:
    struct Parts {
        engine::ui::Label* rankText = nullptr;
        engine::ui::Label* playerNameText = nullptr;
        engine::ui::Label* rankingScoreText = nullptr;
        engine::ui::Image* tokenImage = nullptr;
        std::string playerBackground;
        std::string othersBackground;
    };
    void SetParts(const Parts& parts);

    void InitTile(const PlayerLeaderboardEntry& entry);
    void Hide();
    bool IsPlayer() const { return _isPlayer; }

protected:
    void Awake() override;

private:
    void TryChangeNickname();

    engine::Handle<engine::ui::Label> _rankText;
    engine::Handle<engine::ui::Label> _playerNameText;
    engine::Handle<engine::ui::Label> _rankingScoreText;
    engine::Handle<engine::ui::Image> _tokenImage;
    std::string _playerBackground;
    std::string _othersBackground;
    engine::Handle<engine::ui::Button> _changeNicknameButton;
    bool _isPlayer = false;
    engine::Subscription _click;
};

} // namespace game
