#pragma once
// Folds the saves of the profile's operations into one: while a batch is held, an operation that would
// save only marks the profile changed, and the end of the last batch held writes it once. A match's
// end holds one from the recorded result to the paid reward, so that a level and its crystals reach
// the file together or not at all; buying a skin holds one over the skin and its price.
//
// A batch outliving its profile ends without writing (the profile's owner saved it on the way out).
// Move-only; an empty batch holds nothing.
#include "engine/core/Handle.h"

namespace game {

class Player;

class SaveBatch {
public:
    SaveBatch() = default;
    explicit SaveBatch(Player& player);
    SaveBatch(SaveBatch&& other) noexcept;
    SaveBatch& operator=(SaveBatch&& other) noexcept;
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
    ~SaveBatch() { End(); }

    // Lets go now (writes the profile when this was the last batch and something changed).
    void End();
    bool IsHeld() const { return _player.IsAlive(); }

private:
    engine::Handle<Player> _player;
};

} // namespace game
