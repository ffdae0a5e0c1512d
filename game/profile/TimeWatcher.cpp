#include "game/profile/TimeWatcher.h"

#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/online/PlayFabManager.h"
#include "game/profile/PlayerManager.h"

namespace game {

using engine::platform::Application;

void TimeWatcher::Awake() {
    Singleton<TimeWatcher>::Awake();
    if (IsDuplicate())
        return;
    _subscriptions += PlayFabManager::OnClientLoggedIn.Subscribe([this] { RequestServerTime(); });
    _subscriptions += Application::OnPause.Subscribe([] { OnAppGoPause(); });
    _subscriptions += Application::OnResume.Subscribe([] { OnAppGoUnpause(); });
    _subscriptions += OnAppGoPause.Subscribe([this] { OnAppPaused(); });
    _subscriptions += OnAppGoUnpause.Subscribe([this] { OnAppResumed(); });
}

void TimeWatcher::OnDestroy() {
    _subscriptions.Clear();
    Singleton<TimeWatcher>::OnDestroy();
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
    if (PlayFabManager::IsClientLoggedIn())
        RequestServerTime();
}

void TimeWatcher::RequestServerTime() {
    PlayFabManager* online = PlayFabManager::Instance();
    if (!online)
        return;
    engine::Handle<TimeWatcher> self(this);
    const int generation = _requestGeneration;
    online->GetServerTime([self, generation](const GetTimeResult& result) {
        TimeWatcher* watcher = self.Get();
        if (!watcher || generation != watcher->_requestGeneration || Application::IsPaused())
            return;
        watcher->_currentServerTime = result.Time;
        if (PlayerManager* players = PlayerManager::Instance())
            players->SetLoginDate(watcher->_currentServerTime);
        watcher->_isTimeSynced = true;
        OnTimeSynced(true);
    });
}

} // namespace game
