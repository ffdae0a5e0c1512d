#include "app/MatchBoardText.h"

#include "engine/core/AutomationDriver.h"
#include "engine/core/World.h"
#include "game/core/BoardNotation.h"
#include "game/match/GameboardManager.h"

namespace game {

std::string MatchBoardText::Read() {
    engine::World* world = engine::World::Current();
    // Looked up without creating one: a scene without a board has none to read.
    GameboardManager* board = world ? world->FindObjectOfType<GameboardManager>() : nullptr;
    if (!board)
        throw engine::AutomationError("no match board in this scene");
    return BoardNotation::Format(board->ToBoard());
}

} // namespace game
