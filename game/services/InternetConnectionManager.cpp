/*
 * Runs one endless probe loop that stores the latest answer and raises the change event, while the
 * static queries only read that stored state and send nothing themselves.
 */
#include "game/services/InternetConnectionManager.h"

#include "engine/platform/WebRequest.h"

namespace game {

using engine::platform::WebRequest;

bool InternetConnectionManager::IsOnline() {
    if (ApplicationIsQuitting())
        return false;
    InternetConnectionManager* manager = Instance();
    return manager && manager->LastInternetStatus();
}

bool InternetConnectionManager::IsStatusKnown() {
    if (ApplicationIsQuitting())
        return true;
    InternetConnectionManager* manager = Instance();
    return !manager || manager->HasFirstAnswer();
}

void InternetConnectionManager::Start() {
    // A duplicate would otherwise run a second loop beside the registered instance's.
    if (IsDuplicate())
        return;
    engine::StartRoutine(*this, CheckInternetConnectionLoop());
}

engine::Routine InternetConnectionManager::CheckInternetConnectionLoop() {
    for (;;) {
        bool answer = false;
        // An empty address sends nothing and a rejected one is caught below; both count as offline
        // and the loop goes on.
        if (!_url.empty()) {
            std::shared_ptr<WebRequest> request;
            try {
                request = WebRequest::Get(_url, TIMEOUT_SECONDS);
            } catch (const std::invalid_argument&) {
                request = nullptr;
            }
            if (request) {
                co_await request;
                answer = request->GetResult() == WebRequest::Result::Success;
            }
        }
        // Known before the event, so that its subscribers already see the answer as known.
        _hasFirstAnswer = true;
        if (answer != _lastInternetStatus) {
            // Stored before the event, so a subscriber that reads LastInternetStatus sees the new
            // value.
            _lastInternetStatus = answer;
            OnInternetConnectionStatusChanged(answer);
        }
        // A check that takes the full 3 seconds is followed by this pause of 2, so the next starts
        // about 5 seconds after it.
        co_await engine::SecondsRealtime(CHECK_INTERNET_CONNECTION_INTERVAL);
    }
}

} // namespace game
