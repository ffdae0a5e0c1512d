#pragma once
// A turning icon on a dim veil over everything but the scene loader's cover, shown while the game waits
// for an answer it cannot guess (whether it is online, whether the player is signed in yet), and over a
// ranked match while the connection is lost. While it shows it takes every tap, so nothing behind it
// reacts and a second tap queues nothing; Escape waits too. It fades in over a quarter of a second, so an
// answer that comes within a few frames barely shows.
//
// Over a ranked match it gives up after ten seconds of being shown (frame time) and raises
// OnSpinnerReachedTimeout, which loses the match; so does coming back to the game more than ten seconds
// (on the game clock) after it was paused, whether the spinner showed or not.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/DateTime.h"
#include "game/shell/Fader.h"

#include <functional>

namespace game {

class LoadingSpinner : public Fader<LoadingSpinner> {
public:
    using Action = std::function<void()>;

    static constexpr float ANIM_TIME = 0.25f;
    // One step of the icon: -36 degrees (clockwise) every 0.05 s, a whole turn in half a second.
    static constexpr float TIME_STEP = 0.05f;
    static constexpr float ONE_STEP_ANGLE = -36.0f;

    // The connection has been missing for too long during a ranked match.
    engine::Event<> OnSpinnerReachedTimeout;

    // `spinner` is shown and hidden with the veil; `icon` (inside it) turns.
    void SetParts(engine::GameObject* spinner, engine::GameObject* icon);

    // What the spinner follows, given by whoever builds it: the match, the connection monitor and the
    // pause clock are features above the shell. At Start the spinner calls `follow`, which subscribes
    // it to the connection's changes and the application's pause and resume (the bag is the spinner's,
    // held for its life) and tells it whether the game is online now; `rankedMatchRunning` answers
    // whether the ranked match's spinner may show (never, when unset).
    struct Links {
        std::function<void(LoadingSpinner&, engine::SubscriptionBag&)> follow;
        std::function<bool()> rankedMatchRunning;
    };
    void SetLinks(Links links) { _links = std::move(links); }
    // The ranked match's spinner: shown only while a ranked match runs (nothing otherwise), its ten
    // seconds counted from now.
    void ShowLoadingSpinner();
    void HideLoadingSpinner();
    // Shown for a ranked match or for a wait.
    bool IsSpinnerVisible() const { return _spinnerIsVisible || _isWaiting; }
    // Seconds of frame time since the ranked match's spinner was last shown.
    float SpinnerRunningTime() const { return _spinnerRunningTime; }

    // The connection monitor's answer: hidden when it is back, shown when it is gone.
    void RefreshSpinner(bool internetIsAvailable);
    // The application goes to the background, and comes back.
    void OnAppGoPause();
    void OnAppGoUnpause();

    // Runs `then` at once when `answered` already holds. Otherwise shows the spinner until `answered`
    // holds or `maxSeconds` have passed on the wall clock, hides it, and then runs `then`, which looks at
    // whatever is known by then. While a wait is running another is refused (false, `then` dropped).
    bool WaitBehindSpinner(std::function<bool()> answered, float maxSeconds, Action then);
    bool IsWaiting() const { return _isWaiting; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Wait(std::function<bool()> answered, float maxSeconds, Action then);
    // A ranked match is running: the only time the match's spinner shows.
    bool ScreenAllowedToShowSpinnerIsActive() const;
    void ShowVeil();
    void HideVeil();

    engine::Handle<engine::GameObject> _spinner;
    engine::Handle<engine::GameObject> _spinnerIcon;
    double _startTime = 0;
    bool _veilIsShown = false;
    bool _spinnerIsVisible = false;
    bool _isWaiting = false;
    float _spinnerRunningTime = 0;
    DateTime _goPauseTime = DateTime::MinValue();
    Links _links;
    engine::SubscriptionBag _subscriptions;
};

} // namespace game
