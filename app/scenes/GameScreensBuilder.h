#pragma once
// Builds the game scene's screens, windows and popups around the board, and wires them to the match:
//
//   MainMenu/MainMenuScreen           the hub, on when the scene starts (sorting order 20)
//   GameScreens/GameView              over the board during a match (order 10; shown for one frame
//              /OfflineGamesScreen    at scene start so that they register, then hidden)
//   Windows/ResultView                the result windows (order 50, the same)
//          /RankingGameEndMatchWindow
//   PopupsCanvas/OKPopupWindow, YesNoPopupWindow   (order 100)
//   Keyboard                          Escape as the back button in front; the board's focus ring
namespace engine {
class World;
}

namespace game {

class GameScreensBuilder {
public:
    static constexpr int SCREENS_SORTING_ORDER = 10;
    static constexpr int WINDOWS_SORTING_ORDER = 50;

    // Inside the caller's creation batch, after the board.
    static void Build(engine::World& world);
};

} // namespace game
