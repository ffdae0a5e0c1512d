#pragma once
// The scrolling list of leaderboard rows. Rows are pooled: made (by the row factory the scene gives)
// only when a list is longer than any before, hidden rather than destroyed. When the player is outside
// the top ten, the last entry goes to the pinned row below the list and the list is shortened by it.
// A board without rows says "No one has played yet"; a board on which the player has no row says, in
// the pinned row's place, "Play a ranked match to appear here". The scrollbar shows only while the
// rows are more than the list can show. A board that could not be loaded keeps the rows shown before;
// with none, the list says "Could not load the leaderboards".
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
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
        // The line that says why a row is missing (optional); it stands where the pinned row does.
        engine::ui::Label* notice = nullptr;
    };

    void SetParts(Parts parts);

    void LoadLeaderboardView(const std::vector<PlayerLeaderboardEntry>& entries, bool isPlayerInTop10);
    // The board could not be loaded: the rows shown stay; an empty list says so.
    void ShowUnreachable();

    // For tests and the screenshots: the rows made so far and the pinned row.
    const std::vector<engine::Handle<RankEntryTileUI>>& Pool() const { return _rankEntryTilesPool; }
    RankEntryTileUI* PinnedTile() const { return _top10PlayersEntryTile.Get(); }
    engine::ui::Label* Notice() const { return _notice.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine RefreshLayout();
    // Shows the notice for a list of `rows` rows (the player's among them or not); its height, or 0.
    float ShowNotice(size_t rows, bool playerShown);
    // The notice alone in the middle of the empty list.
    void ShowCentredNotice(std::string_view text);
    // The scrollbar only while the content is taller than the viewport.
    void RefreshScrollbarVisibility();

    RowFactory _rankEntryTileFactory;
    engine::Handle<RankEntryTileUI> _top10PlayersEntryTile;
    engine::Handle<AdjustableScrollbar> _adjustableScrollbar;
    engine::Handle<engine::ui::ScrollRect> _scrollRect;
    engine::Handle<engine::ui::RectTransform> _viewPort;
    engine::Handle<engine::ui::Label> _notice;
    engine::Vec2 _viewPortSize{};
    bool _viewPortSizeTaken = false;
    std::vector<engine::Handle<RankEntryTileUI>> _rankEntryTilesPool;
    size_t _rowsShown = 0;
    engine::RoutineHandle _layout;
};

} // namespace game
