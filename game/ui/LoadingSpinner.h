#pragma once
// A turning icon on a dim veil over everything but the scene loader's cover, shown while the game waits
// for an answer it cannot guess (whether it is online, whether the player is signed in yet). While it
// shows it takes every tap, so nothing behind it reacts and a second tap queues nothing; Escape waits
// too. It fades in over a quarter of a second, so an answer that comes within a few frames barely shows.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/ui/Fader.h"

#include <functional>

namespace game {

class LoadingSpinner : public Fader<LoadingSpinner> {
public:
    using Action = std::function<void()>;

    static constexpr float ANIM_TIME = 0.25f;
    // One step of the icon: -36 degrees (clockwise) every 0.05 s, a whole turn in half a second.
    static constexpr float TIME_STEP = 0.05f;
    static constexpr float ONE_STEP_ANGLE = -36.0f;

    // `spinner` is shown and hidden with the veil; `icon` (inside it) turns.
    void SetParts(engine::GameObject* spinner, engine::GameObject* icon);
    void ShowLoadingSpinner();
    void HideLoadingSpinner();
    bool IsSpinnerVisible() const { return _spinnerIsVisible; }

    // Runs `then` at once when `answered` already holds. Otherwise shows the spinner until `answered`
    // holds or `maxSeconds` have passed on the wall clock, hides it, and then runs `then`, which looks at
    // whatever is known by then. While a wait is running another is refused (false, `then` dropped).
    bool WaitBehindSpinner(std::function<bool()> answered, float maxSeconds, Action then);
    bool IsWaiting() const { return _isWaiting; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine Wait(std::function<bool()> answered, float maxSeconds, Action then);

    engine::Handle<engine::GameObject> _spinner;
    engine::Handle<engine::GameObject> _spinnerIcon;
    double _startTime = 0;
    bool _spinnerIsVisible = false;
    bool _isWaiting = false;
};

} // namespace game
