#pragma once
// Builds the main menu: the game's logo, the ranking position, the four ways to play (campaign,
// offline, ranked, tutorial) and a row of four picture buttons (daily rewards, leaderboards, skins,
// settings). Its own root canvas, on when the scene starts.
namespace engine {
class World;
}

namespace game {

class MainMenuScreen;

class MainMenuScreenBuilder {
public:
    static constexpr int SORTING_ORDER = 20;
    static MainMenuScreen& Build(engine::World& world);
};

} // namespace game
