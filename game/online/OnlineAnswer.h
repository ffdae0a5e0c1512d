#pragma once
// Whether the game knows yet what an online feature would meet. Right after start-up the connection
// monitor has not answered (its "offline" is only the default), and while a login is in flight the
// profile cannot tell whether the player has an account and a nickname. A tap on an online feature
// then waits for the answer behind the loading spinner instead of guessing "No internet connection";
// the wait is bounded by the probe's and the login request's own time-outs.
#include "game/online/PlayFabClientAPI.h"
#include "game/services/InternetConnectionManager.h"

#include <functional>

namespace game {

class OnlineAnswer {
public:
    OnlineAnswer() = delete;

    static constexpr float MAX_WAIT_SECONDS = static_cast<float>(InternetConnectionManager::TIMEOUT_SECONDS +
                                                                 PlayFabClientAPI::REQUEST_TIMEOUT_SECONDS);

    // The connection monitor has answered once and no login is under way.
    static bool IsKnown();
    // Runs `then` at once when the answer is known; otherwise once it is, or after MAX_WAIT_SECONDS,
    // with the spinner showing meanwhile. `then` decides with what is known by then. False, and `then`
    // dropped, while another wait is running.
    static bool WhenKnown(std::function<void()> then);
};

} // namespace game
