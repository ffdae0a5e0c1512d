#pragma once
// The only part of the game that talks to the online service. It signs the device in with the custom
// identifier of the profile (a new account and a default nickname the first time), changes the
// nickname, stores the selected skin as the account's avatar, reports ranked results, reads the
// leaderboards, refreshes the menu's ranking position every 30 seconds and fetches the server time.
// Everything answers later, on the main thread, through callbacks.
//
// Calls that must eventually succeed (the default-nickname registration, the avatar, a ranked result)
// are tried again after a failure with a back-off of 1 second doubling up to 30, and only while the
// connection monitor says the game is online and a login is held: never in a tight loop.
//
// Ranked results wait in the profile (Player::PendingRankedReports) until the service has answered
// for their match ID: each is sent once it is saved, at every login, when the connection comes back
// and on the back-off's retries, and leaves the profile only on the service's success. A result that
// waited through a restart is sent by the next run; one whose answer was lost is sent again under the
// same ID, which the service counts once.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/online/PlayFabClientAPI.h"
#include "game/profile/IServerTimeSource.h"
#include "game/profile/PlayFabAccountInfo.h"
#include "game/profile/RankedReport.h"
#include "game/shell/Singleton.h"

#include <functional>
#include <set>
#include <string>

namespace game {

class PlayFabManager : public Singleton<PlayFabManager>, public IServerTimeSource {
public:
    using Action = std::function<void()>;
    // A failure with the service's answer, so a caller can tell the player why.
    using ErrorAction = std::function<void(const PlayFabError&)>;
    template <class R> using ResultAction = std::function<void(const R&)>;

    static constexpr int MAX_COUNT_RESULTS_FOR_TOP_TEN_RANKING = 10;
    static constexpr int MAX_COUNT_RESULTS_FOR_PLAYER_RANKING = 11;
    static constexpr float REFRESH_PLAYER_RANK_INTERVAL = 30.0f;
    static constexpr float RETRY_FIRST_DELAY = 1.0f;
    static constexpr float RETRY_MAX_DELAY = 30.0f;

    // After every successful login.
    engine::Event<> OnClientLoggedIn;
    // The overall position (1-based) of a player with ranking points, after each refresh.
    engine::Event<int> OnPlayerRankingPositionRefreshed;

    // `onFailure` (ours) runs when this login fails, so a waiting caller can recover.
    void LogIn(std::string playerID = "", std::string playerNickname = "", Action onSuccess = nullptr,
               Action onFailure = nullptr);
    // The same; `onFailure` gets the login's error, or the refusal of the typed nickname.
    void LogIn(std::string playerID, std::string playerNickname, Action onSuccess, ErrorAction onFailure);
    // Nothing, and neither callback, while not logged in or for an empty name.
    void UpdatePlayerDisplayName(const std::string& displayName, Action onSuccess, Action onFailure);
    // The same; `onFailure` gets the service's refusal.
    void UpdatePlayerDisplayName(const std::string& displayName, Action onSuccess, ErrorAction onFailure);
    void SavePlayerAvatar(const std::string& id);
    // Queues the result in the profile under a new match ID and sends it (see above).
    void FinishRankingMatch(Enums::MatchResult matchResult, bool playerWatchedAd);
    // Sends every waiting ranked result that is not on its way already, once logged in and saved, unless
    // the connection monitor says offline.
    void SendRankedReports();
    void GetLeaderboardAroundPlayer(Enums::LeaderboardType leaderboardType,
                                    ResultAction<GetLeaderboardResult> resultCallback, Action onError,
                                    int maxResultsCount = MAX_COUNT_RESULTS_FOR_PLAYER_RANKING);
    void GetTopTenLeaderboard(Enums::LeaderboardType leaderboardType,
                              ResultAction<GetLeaderboardResult> resultCallback, Action onError);
    void GetServerTime(ResultAction<GetTimeResult> onSucces);

    static bool IsClientLoggedIn() { return PlayFabClientAPI::IsClientLoggedIn(); }

    // The profile's clock asks through these.
    bool IsSignedIn() const override { return IsClientLoggedIn(); }
    engine::Subscription SubscribeSignedIn(std::function<void()> onSignedIn) override {
        return OnClientLoggedIn.Subscribe(std::move(onSignedIn));
    }
    void AskServerTime(std::function<void(DateTime)> onAnswer) override {
        GetServerTime(
            [onAnswer = std::move(onAnswer)](const GetTimeResult& result) { onAnswer(result.Time); });
    }
    bool IsDuringLogin() const { return _isDuringLogin; }
    // A login is in flight, or a new account's default nickname is not in the profile yet: until then
    // the profile cannot tell whether the player has an account and a nickname.
    bool IsSigningIn() const { return _isDuringLogin || _isRegisteringNickname; }
    const PlayFabAccountInfo& PlayerAccountInfo() const { return _playerAccountInfo; }
    // "RankingScore" for Overall, "RankingScore_<Type>" for the others.
    static std::string GetStatisticName(Enums::LeaderboardType type);
    // A random UUID in its 36-character lowercase text.
    static std::string GenerateNewPlayerID();
    // The wait before attempt `attempt` (0-based) of a repeated call: 1, 2, 4, ... seconds, at most 30.
    static float RetryDelay(int attempt);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartLogin();
    engine::Routine LogInAgainAfter(float seconds);
    void TryLoginPlayer();
    void TryLoginPlayer(bool internetConnectionStatus);
    void OnLoginSuccess(const LoginResult& result, const std::string& typedNickname, Action onSuccess,
                        ErrorAction onFailure);
    void RegisterNewNickname(const std::string& typedNickname, Action onSuccess, ErrorAction onFailure,
                             int attempt);
    static ErrorAction IgnoringError(Action action);
    void GetDefaultNickname(std::function<void(std::string)> onSuccess, Action onError);
    void SavePlayerAvatar(const std::string& id, int attempt);
    void SendRankedReport(const RankedReport& report, int attempt);
    engine::Routine SendRankedReportsOnceSaved();
    void RefreshPlayerRankingPosition();
    engine::Routine RefreshPlayerRankingPositionLoop();
    // Runs `call` after the back-off of `attempt`, or after the wait the service asked for when that is
    // longer, once online and logged in.
    void Retry(int attempt, Action call, int atLeastSeconds = 0);
    engine::Routine RetryAfter(float seconds, Action call);
    void WatchProfile();

    PlayFabAccountInfo _playerAccountInfo;
    bool _isDuringLogin = false;
    bool _isRegisteringNickname = false;
    bool _isOnline = false;
    bool _refreshLoopRunning = false;
    // Match IDs whose request, or the wait before its retry, is under way.
    std::set<std::string> _reportsUnderWay;
    bool _reportsWaitForSave = false;
    engine::Subscription _connectionSubscription;
    engine::Subscription _playerLoadedSubscription;
    engine::Subscription _tokenSubscription;
    engine::Subscription _reportSubscription;
    engine::Subscription _sessionExpiredSubscription;
};

} // namespace game
