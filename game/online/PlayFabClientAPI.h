#pragma once
// The client side of the online service: each operation POSTs JSON to {base}/Client/<Operation> over
// engine::platform::WebRequest and answers through one of two callbacks on the main thread (the frame
// loop completes web requests). Only an envelope with code 200 is success; every other answer, a
// missing answer and an unreadable body reach the error callback with a PlayFabError.
//
// The session ticket of the last login is kept here and sent with every later call; a call that needs
// a login while there is none fails at once (NotAuthenticated) without touching the network.
#include "engine/core/Event.h"
#include "game/core/DateTime.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct PlayFabError {
    int HttpCode = 0;  // 0 when no answer came
    std::string Error; // the error's name, "ServiceUnavailable" when no answer came
    int ErrorCode = 0;
    std::string ErrorMessage;
    std::string Operation; // the call that failed
    // The service's word on when to send the call again (its rate limit's retryAfterSeconds); 0: none.
    int RetryAfterSeconds = 0;
    // The service's first reason for a refused field (its errorDetails), as it wrote it; empty when
    // it gave none.
    std::string Detail{};
    // One line for the log: "UpdateUserTitleDisplayName: NameNotAvailable (1058) Name not available".
    std::string GenerateErrorReport() const;
};

struct LoginResult {
    std::string SessionTicket;
    std::string PlayFabId;
    bool NewlyCreated = false;
};

struct PlayerProfileModel {
    std::string PlayerId;
    std::string DisplayName;
    std::string AvatarUrl;
};

struct PlayerLeaderboardEntry {
    std::string PlayFabId;
    std::string DisplayName;
    int StatValue = 0;
    int Position = 0; // 0-based over the whole board
    PlayerProfileModel Profile;
};

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    int Version = 0;
};

struct GetTimeResult {
    DateTime Time; // UTC
};

class PlayFabClientAPI {
public:
    using ErrorCallback = std::function<void(const PlayFabError&)>;
    template <class R> using ResultCallback = std::function<void(const R&)>;

    static constexpr double REQUEST_TIMEOUT_SECONDS = 10.0;

    // Where the service answers ("http://127.0.0.1:PORT" or a remote base) and the title that logs in:
    // the program's settings. A new address forgets the login.
    static void SetBaseUrl(std::string baseUrl);
    static const std::string& BaseUrl();
    static void SetTitleId(std::string titleId);
    // A session ticket from a successful login is held. The login is the current world's (the running
    // game's): a new world starts logged out.
    static bool IsClientLoggedIn();
    // Drops the current world's session ticket.
    static void ForgetAllCredentials();
    // The service refused the held ticket (it expired after its 24 hours, or the service forgot it): the
    // ticket is dropped, so the client is logged out, and whoever keeps the login logs in again. Raised
    // in the world whose login it was: subscribers of another world never hear of it.
    static engine::Event<>& OnSessionExpired(engine::World& world);

    static void LoginWithCustomID(const std::string& customId, bool createAccount,
                                  ResultCallback<LoginResult> onSuccess, ErrorCallback onError);
    // Success answers the name the service stored.
    static void UpdateUserTitleDisplayName(const std::string& displayName,
                                           ResultCallback<std::string> onSuccess, ErrorCallback onError);
    static void UpdateAvatarUrl(const std::string& imageUrl, std::function<void()> onSuccess,
                                ErrorCallback onError);
    // Success answers FunctionResult (null when the function returned nothing). A function that failed
    // on the service (HTTP 200 with an Error member) is an error named after that Error.
    static void ExecuteCloudScript(const std::string& functionName,
                                   std::optional<nlohmann::json> functionParameter,
                                   ResultCallback<nlohmann::json> onSuccess, ErrorCallback onError);
    static void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResultsCount,
                               ResultCallback<GetLeaderboardResult> onSuccess, ErrorCallback onError);
    static void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResultsCount,
                                           ResultCallback<GetLeaderboardResult> onSuccess,
                                           ErrorCallback onError);
    static void GetTime(ResultCallback<GetTimeResult> onSuccess, ErrorCallback onError);

    // Reads a leaderboard answer's data (also used by tests on recorded answers). Throws
    // nlohmann::json::exception when the answer is not a board; rows that cannot be read are left out.
    static GetLeaderboardResult ReadLeaderboard(const nlohmann::json& data);

private:
    using DataCallback = std::function<void(const nlohmann::json& data)>;
    static void Call(const std::string& operation, nlohmann::json body, bool needsTicket, DataCallback onData,
                     ErrorCallback onError);
};

} // namespace game
