#pragma once
// The leaderboards window, on a canvas of its own above the screens and below the settings and popups:
//
//   LeaderboardsCanvas
//     LeaderboardsWindow           LeaderboardsWindow, control group; Backdrop (closes it)
//       Panel/Title, Panel/BackButton
//       Panel/Tabs/{Overall,Daily,Weekly,Monthly,Top10}    LeaderboardsTopButtonsController
//       Panel/List                 LeaderboardsView, ScrollRect
//         Viewport/Content/Row1..  RankEntryTileUI rows: Rank, Token, Name, Score
//         Scrollbar/SlidingArea/Handle                     AdjustableScrollbar
//         PinnedRow                the player's row below the top ten
//       Panel/Spinner              turns while a query is out
namespace engine {
class World;
}

namespace game {

class LeaderboardsWindow;

class LeaderboardsWindowBuilder {
public:
    static constexpr int SORTING_ORDER = 55;

    LeaderboardsWindowBuilder() = delete;
    // Call inside the scene's creation batch.
    static LeaderboardsWindow& Build(engine::World& world);
};

} // namespace game
