#pragma once
// The game's only notion of "online": a GET of the probe address every 2 seconds (after the previous
// answer), 3 seconds at most each. An answer without a network error and below status 400 is online.
// OnInternetConnectionStatusChanged is raised on the main thread each time the answer changes (listen to
// the manager of your own world); the
// state before the first answer is offline, so a failed first check raises nothing. HasFirstAnswer
// tells that default apart from an answer, for callers that would rather wait than guess.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/shell/Singleton.h"

#include <string>

namespace game {

class InternetConnectionManager : public Singleton<InternetConnectionManager> {
public:
    static constexpr double TIMEOUT_SECONDS = 3.0;
    static constexpr float CHECK_INTERNET_CONNECTION_INTERVAL = 2.0f;

    engine::Event<bool> OnInternetConnectionStatusChanged;

    bool LastInternetStatus() const { return _lastInternetStatus; }
    // False until the first check has completed: LastInternetStatus is then the default, not an answer.
    bool HasFirstAnswer() const { return _hasFirstAnswer; }
    // The address checked; set before the scene starts (the program sets the configured probe).
    void SetUrl(std::string url) { _url = std::move(url); }
    const std::string& Url() const { return _url; }

    // The answer of the registered instance; offline when there is none.
    static bool IsOnline();
    // Whether the registered instance has answered once; true when there is none (nothing will answer).
    static bool IsStatusKnown();

protected:
    void Start() override;

private:
    engine::Routine CheckInternetConnectionLoop();

    std::string _url;
    bool _lastInternetStatus = false;
    bool _hasFirstAnswer = false;
};

} // namespace game
