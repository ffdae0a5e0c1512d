/*
 * Keeps a local copy of the service's time, set by each accepted answer and advanced by frame time
 * until a pause. Sign-in and resume lead to RequestServerTime, whose answer updates the profile
 * and then raises OnTimeSynced. The application's pause and resume pass through this class's own
 * events, which also drive its own handlers.
 */
#include "game/profile/TimeWatcher.h"

#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/profile/PlayerManager.h"

namespace game {

using engine::platform::Application;

void TimeWatcher::Awake() {
    Singleton<TimeWatcher>::Awake();
    // A duplicate must not subscribe, or it would send its own requests and relay pauses as well.
    if (IsDuplicate())
        return;
    if (IServerTimeSource* source = Source())
        _subscriptions += source->SubscribeSignedIn([this] { RequestServerTime(); });
    _subscriptions += Application::OnPause.Subscribe([this] { OnAppGoPause(); });
    _subscriptions += Application::OnResume.Subscribe([this] { OnAppGoUnpause(); });
    _subscriptions += OnAppGoPause.Subscribe([this] { OnAppPaused(); });
    _subscriptions += OnAppGoUnpause.Subscribe([this] { OnAppResumed(); });
}

void TimeWatcher::OnDestroy() {
    _subscriptions.Clear();
    Singleton<TimeWatcher>::OnDestroy();
}

IServerTimeSource* TimeWatcher::Source() const {
    return GetWorld().FindObjectOfType<IServerTimeSource>(true);
}

void TimeWatcher::Update() {
    // Unscaled: the service's clock does not slow down with the game.
    if (_isTimeSynced)
        _currentServerTime = _currentServerTime.AddSeconds(engine::Time::UnscaledDeltaTime());
}

void TimeWatcher::OnAppPaused() {
    _isTimeSynced = false;
    ++_requestGeneration;
}

void TimeWatcher::OnAppResumed() {
    if (const IServerTimeSource* source = Source(); source && source->IsSignedIn())
        RequestServerTime();
}

void TimeWatcher::RequestServerTime() {
    IServerTimeSource* online = Source();
    if (!online)
        return;
    engine::Handle<TimeWatcher> self(this);
    const int generation = _requestGeneration;
    online->AskServerTime([self, generation](DateTime time) {
        TimeWatcher* watcher = self.Get();
        // A request sent under generation 0 is dropped if a pause has made it 1, even when the
        // answer comes after the return; the resume has its own request.
        if (!watcher || generation != watcher->_requestGeneration || Application::IsPaused())
            return;
        watcher->_currentServerTime = time;
        // The profile's login date moves before the flag and the event, so listeners of
        // OnTimeSynced find it up to date.
        if (PlayerManager* players = PlayerManager::Instance())
            players->SetLoginDate(watcher->_currentServerTime);
        watcher->_isTimeSynced = true;
        watcher->OnTimeSynced(true);
    });
}

} // namespace game
