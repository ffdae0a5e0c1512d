#pragma once
// One row of the leaderboards: rank (1-based), nickname, points ("12 345 pts") and the player's skin.
// The player's own row has its own background and, until the player has changed the nickname once,
// opens the nickname popup when tapped; the list reloads after the change. Only that row reacts to a
// tap (the others are read, not pressed), and while it offers the change it is taller, a target a
// finger finds on a small phone.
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
        // Reference pixels: every row's height, and the player's row's while it offers the change.
        float height = 94;
        float offerHeight = 144;
    };
    void SetParts(const Parts& parts);

    void InitTile(const PlayerLeaderboardEntry& entry);
    void Hide();
    bool IsPlayer() const { return _isPlayer; }
    // The player's row while the one nickname change is still to be made.
    bool OffersNicknameChange() const { return _offersNicknameChange; }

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
    float _height = 94;
    float _offerHeight = 144;
    bool _offersNicknameChange = false;
    engine::Handle<engine::ui::Button> _changeNicknameButton;
    bool _isPlayer = false;
    engine::Subscription _click;
};

} // namespace game
