#pragma once
// The online service's clock, for the daily rewards: changing the device's clock cannot move them. The
// time is asked for after every login and on every return from the background while signed in, and
// advanced by frame time in between; time spent in the background counts only from the next answer.
// Each answer also moves the profile's reward day on. It relays the application's pause and resume to
// the rest of the game, and every part that acts on them subscribes here (the watcher of its own world).
#include "engine/core/Event.h"
#include "game/core/DateTime.h"
#include "game/profile/IServerTimeSource.h"
#include "game/shell/Singleton.h"

namespace game {

class TimeWatcher : public Singleton<TimeWatcher> {
public:
    // The application is being paused (sent to the background, a minimised window).
    engine::Event<> OnAppGoPause;
    // It is back.
    engine::Event<> OnAppGoUnpause;
    // A synchronisation succeeded; the argument is always true.
    engine::Event<bool> OnTimeSynced;

    // The service's time (UTC), advanced locally since the last answer; meaningful while IsTimeSynced.
    DateTime CurrentServerTime() const { return _currentServerTime; }
    // True from an answer until the next pause.
    bool IsTimeSynced() const { return _isTimeSynced; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The world's online client; null when there is none.
    IServerTimeSource* Source() const;
    void RequestServerTime();
    void OnAppPaused();
    void OnAppResumed();

    DateTime _currentServerTime;
    bool _isTimeSynced = false;
    // Each request carries the number it was sent under: an answer to a request sent before the latest
    // pause is stale (it would mark the clock synced while the game is away) and is dropped.
    int _requestGeneration = 0;
    engine::SubscriptionBag _subscriptions;
};

} // namespace game
