#pragma once
// The scrolling list of leaderboard rows. Rows are pooled: made (by the row factory the scene gives)
// only when a list is longer than any before, hidden rather than destroyed. When the player is outside
// the top ten, the last entry goes to the pinned row below the list and the list is shortened by it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/online/AdjustableScrollbar.h"
#include "game/online/PlayFabClientAPI.h"
#include "game/online/RankEntryTileUI.h"

#include <functional>
#include <vector>

namespace game {

class LeaderboardsView : public engine::Component {
public:
    // Makes a new, hidden row under the list's content.
    using RowFactory = std::function<RankEntryTileUI&(engine::GameObject& content)>;

    struct Parts {
        RowFactory rankEntryTileFactory;
        RankEntryTileUI* top10PlayersEntryTile = nullptr;
        AdjustableScrollbar* adjustableScrollbar = nullptr;
        engine::ui::ScrollRect* scrollRect = nullptr;
        engine::ui::RectTransform* viewPort = nullptr;
    };
    void SetParts(Parts parts);

    void LoadLeaderboardView(const std::vector<PlayerLeaderboardEntry>& entries, bool isPlayerInTop10);

    // For tests and the screenshots: the rows made so far and the pinned row.
    const std::vector<engine::Handle<RankEntryTileUI>>& Pool() const { return _rankEntryTilesPool; }
    RankEntryTileUI* PinnedTile() const { return _top10PlayersEntryTile.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RefreshLayout();

    RowFactory _rankEntryTileFactory;
    engine::Handle<RankEntryTileUI> _top10PlayersEntryTile;
    engine::Handle<AdjustableScrollbar> _adjustableScrollbar;
    engine::Handle<engine::ui::ScrollRect> _scrollRect;
    engine::Handle<engine::ui::RectTransform> _viewPort;
    engine::Vec2 _viewPortSize{};
    bool _viewPortSizeTaken = false;
    std::vector<engine::Handle<RankEntryTileUI>> _rankEntryTilesPool;
    engine::RoutineHandle _layout;
};

} // namespace game
