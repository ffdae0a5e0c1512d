#pragma once
// What plays the controls' clicks (the game's sound manager, a feature above the shell): interface
// clicks on one source, moves on the board's, and the game's own clips for a control that sets none.
#include "engine/platform/AudioClip.h"
#include "game/core/Enums.h"

namespace game {

class IClickSoundPlayer {
public:
    virtual ~IClickSoundPlayer() = default;
    virtual void PlayButtonClickSound(const engine::platform::AudioClipPtr& clickSound) = 0;
    virtual void PlayMoveClickSound(const engine::platform::AudioClipPtr& clickSound) = 0;
    // The clip of that type; null when there is none.
    virtual engine::platform::AudioClipPtr GetSound(Enums::SoundType sound) const = 0;
};

} // namespace game
