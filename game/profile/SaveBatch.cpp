/*
 * Counts the held batches in the profile's own _saveBatches: constructing adds one, moving hands
 * it over, and the End that brings the count to zero saves pending changes.
 */
#include "game/profile/SaveBatch.h"

#include "game/profile/Player.h"

#include <utility>

namespace game {

SaveBatch::SaveBatch(Player& player) : _player(&player) {
    ++player._saveBatches;
}

SaveBatch::SaveBatch(SaveBatch&& other) noexcept : _player(std::exchange(other._player, nullptr)) {}

SaveBatch& SaveBatch::operator=(SaveBatch&& other) noexcept {
    if (this != &other) {
        End();
        _player = std::exchange(other._player, nullptr);
    }
    return *this;
}

void SaveBatch::End() {
    Player* player = _player.Get();
    // Emptied first, so a second End, such as the destructor's, does not count down again.
    _player.Reset();
    if (!player)
        return;
    if (--player->_saveBatches == 0 && player->_unsavedChanges)
        player->Save();
}

} // namespace game
