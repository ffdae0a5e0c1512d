/*
 * Keeps the player logged in to the online service and carries their nickname, avatar and ranked
 * results to it. Start watches the profile, the session and the connection, and each of them leads
 * back to TryLoginPlayer or SendRankedReports. A login that lands settles the nickname, sends the
 * current skin, starts the rank refresh loop and sends the results that waited for it. Failed
 * registrations, avatars and reports go through Retry, which waits out a growing delay and then
 * holds the call until the client is online and logged in. Answers arrive in callbacks that may
 * outlive the manager, so those that use it hold a Handle and test it first.
 */
#include "game/online/PlayFabManager.h"

#include "engine/core/Log.h"
#include "engine/core/TextExcerpt.h"
#include "game/profile/PlayerManager.h"
#include "game/services/InternetConnectionManager.h"

#include <algorithm>
#include <cmath>
#include <uuid/uuid.h>

namespace game {

using engine::Log;
using nlohmann::json;

namespace {
void LogPlayFabError(const PlayFabError& error) {
    Log::Error("Playfab error " + error.Error + " (" + error.GenerateErrorReport() + ")");
}
} // namespace

// The overall board has the bare name; the other types add their enum name after an underscore, so
// each type reads its own statistic.
std::string PlayFabManager::GetStatisticName(Enums::LeaderboardType type) {
    if (type == Enums::LeaderboardType::Overall)
        return "RankingScore";
    return "RankingScore_" + std::string(Enums::GetEnumName(type));
}

std::string PlayFabManager::GenerateNewPlayerID() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // A UUID in text form is 36 characters, and the terminating zero makes 37.
    char text[37];
    uuid_unparse_lower(uuid, text);
    return text;
}

// The wait doubles with each attempt until the cap: attempt 0 gives RETRY_FIRST_DELAY, attempt 3
// eight times that. From attempt 5 on the cap is returned directly, which also keeps the shift
// small however long a call goes on failing. A negative attempt counts as 0.
float PlayFabManager::RetryDelay(int attempt) {
    if (attempt >= 5)
        return RETRY_MAX_DELAY;
    return std::min(RETRY_MAX_DELAY, RETRY_FIRST_DELAY * static_cast<float>(1 << std::max(0, attempt)));
}

void PlayFabManager::Start() {
    // A duplicate of the singleton must not subscribe or log in, or the events would be handled
    // twice.
    if (IsDuplicate())
        return;
    // A profile replaced by a new load (its data removed) is watched in its turn.
    if (PlayerManager* players = PlayerManager::Instance(GetWorld()))
        _playerLoadedSubscription = players->OnPlayerLoaded.Subscribe([this](Player&) { WatchProfile(); });
    // The subscription above hears of later loads; this call covers the profile that is there
    // already.
    WatchProfile();
    // A ticket past its day (a game left in the background overnight) is renewed by a new login, which
    // then resends what waits for it and resyncs the server time.
    _sessionExpiredSubscription = PlayFabClientAPI::OnSessionExpired(GetWorld()).Subscribe([this] {
        // While offline nothing is sent: the ticket is gone by then, so the next online status
        // finds the client logged out and logs in.
        if (_isOnline)
            TryLoginPlayer();
    });
    engine::StartRoutine(*this, StartLogin());
}

// The subscribed lambdas hold a bare this, so the subscriptions are dropped here, before the base
// class finishes the teardown.
void PlayFabManager::OnDestroy() {
    _connectionSubscription.Reset();
    _playerLoadedSubscription.Reset();
    _tokenSubscription.Reset();
    _sessionExpiredSubscription.Reset();
    _reportSubscription.Reset();
    Singleton<PlayFabManager>::OnDestroy();
}

// The selected skin is the account's avatar: every change of it is sent; so is every ranked result.
void PlayFabManager::WatchProfile() {
    PlayerManager* players = PlayerManager::Instance();
    if (!players)
        return;
    Player& player = players->GetPlayer();
    // Assigning over the old subscription moves the watch to the present player. The lambda keeps
    // a reference to that Player, so this has to run again whenever the profile is replaced.
    _tokenSubscription = player.OnCurrentTokenChanged.Subscribe(
        [this, &player] { SavePlayerAvatar(player.CurrentTokenID()); });
    _reportSubscription = player.OnRankedReportAdded.Subscribe([this] { SendRankedReports(); });
}

// The first login is tried whatever the monitor last said, so a monitor that has no answer yet
// does not hold it up. Status changes are followed from the next frame on.
engine::Routine PlayFabManager::StartLogin() {
    if (InternetConnectionManager* connection = InternetConnectionManager::Instance(GetWorld()))
        _isOnline = connection->LastInternetStatus();
    TryLoginPlayer();
    co_await engine::NextFrame();
    if (InternetConnectionManager* connection = InternetConnectionManager::Instance(GetWorld()))
        _connectionSubscription = connection->OnInternetConnectionStatusChanged.Subscribe(
            [this](bool status) { TryLoginPlayer(status); });
}

// Takes in a new connection status. Online without a ticket starts a login, whose success sends
// the waiting results; online with a ticket sends them straight away. Offline is only recorded,
// and calls waiting in RetryAfter stay there while _isOnline is false.
void PlayFabManager::TryLoginPlayer(bool internetConnectionStatus) {
    _isOnline = internetConnectionStatus;
    if (internetConnectionStatus && !IsClientLoggedIn())
        TryLoginPlayer();
    else if (internetConnectionStatus)
        SendRankedReports();
}

void PlayFabManager::TryLoginPlayer() {
    // One login at a time: session expiry, a connection change and a timed new try can all arrive
    // here while an answer is still due.
    if (_isDuringLogin)
        return;
    PlayerManager* players = PlayerManager::Instance();
    std::string id;
    std::string nickname;
    if (players && players->HasPlayFabAccount()) {
        const PlayFabAccountInfo account = players->GetPlayer().PlayerPlayFabAccountInfo();
        id = account.id.value_or("");
        // The stored nickname travels as if it had been typed. For a known account it equals the
        // profile's, so no rename is sent; if the service had to create the account anew, it is
        // registered again after the default name.
        nickname = account.nickname.value_or("");
    }
    // An empty id, from a profile without an account, makes LogIn generate a new one.
    LogIn(id, nickname, nullptr);
}

PlayFabManager::ErrorAction PlayFabManager::IgnoringError(Action action) {
    // An empty action must stay empty. Wrapped in a lambda it would pass the callers' "if
    // (onFailure)" test and then throw std::bad_function_call when called.
    if (!action)
        return nullptr;
    return [action = std::move(action)](const PlayFabError&) { action(); };
}

void PlayFabManager::LogIn(std::string playerID, std::string playerNickname, Action onSuccess,
                           Action onFailure) {
    LogIn(std::move(playerID), std::move(playerNickname), std::move(onSuccess),
          IgnoringError(std::move(onFailure)));
}

void PlayFabManager::LogIn(std::string playerID, std::string playerNickname, Action onSuccess,
                           ErrorAction onFailure) {
    // Set here but tested only in TryLoginPlayer: a direct call of LogIn is not held back by a
    // login under way. Both answers below clear it.
    _isDuringLogin = true;
    if (playerID.empty())
        playerID = GenerateNewPlayerID();
    // Kept in the manager for now. RegisterNewNickname hands it to the profile once a default name
    // has come, so a generated id reaches the profile only after the service has accepted it.
    _playerAccountInfo = PlayFabAccountInfo(playerID, playerNickname);
    engine::Handle<PlayFabManager> self(this);
    PlayFabClientAPI::LoginWithCustomID(
        playerID, true,
        [self, playerNickname, onSuccess, onFailure](const LoginResult& result) {
            if (!self)
                return;
            self->OnLoginSuccess(result, playerNickname, onSuccess, onFailure);
            self->OnClientLoggedIn();
            // Cleared last, so a TryLoginPlayer set off by the two calls above returns at once
            // instead of starting a second login.
            self->_isDuringLogin = false;
        },
        [self, onFailure](const PlayFabError& error) {
            Log::Error(error.GenerateErrorReport());
            if (!self)
                return;
            self->_isDuringLogin = false;
            // Held back by the service's limit on logins: asked again once the wait it named is over,
            // rather than at the next change of the connection.
            if (error.RetryAfterSeconds > 0)
                engine::StartRoutine(*self.Get(),
                                     self->LogInAgainAfter(static_cast<float>(error.RetryAfterSeconds)));
            if (onFailure)
                onFailure(error);
        });
}

engine::Routine PlayFabManager::LogInAgainAfter(float seconds) {
    co_await engine::SecondsRealtime(seconds);
    // Both conditions are tested again because things may have changed during the wait: another
    // login may have landed, or the connection gone, in which case its return starts the login.
    if (_isOnline && !IsClientLoggedIn())
        TryLoginPlayer();
}

// Decides what the login still owes the account. A new account, or a profile without a nickname,
// goes through registration, and the callbacks travel with it. Otherwise a typed name that differs
// from the stored one is sent as a rename, and with nothing to rename the caller is told of
// success at once.
void PlayFabManager::OnLoginSuccess(const LoginResult& result, const std::string& typedNickname,
                                    Action onSuccess, ErrorAction onFailure) {
    PlayerManager* players = PlayerManager::Instance();
    // The test for a missing PlayerManager comes before its use, and it also means the else branch
    // can use players without testing it.
    if (result.NewlyCreated || !players || !players->HasPlayFabNickname()) {
        _isRegisteringNickname = true;
        RegisterNewNickname(typedNickname, std::move(onSuccess), std::move(onFailure), 0);
    } else {
        // A known account: the waiting caller (a nickname typed for an account that exists) is done.
        if (!typedNickname.empty() &&
            typedNickname != players->GetPlayer().PlayerPlayFabAccountInfo().nickname)
            UpdatePlayerDisplayName(typedNickname, onSuccess, onFailure);
        else if (onSuccess)
            onSuccess();
    }
    // The skin may have changed while offline.
    if (players)
        SavePlayerAvatar(players->GetPlayer().CurrentTokenID());
    // A later login, such as one after an expired session, comes through here too; the flag keeps
    // it from starting a second endless loop.
    if (!_refreshLoopRunning) {
        _refreshLoopRunning = true;
        engine::StartRoutine(*this, RefreshPlayerRankingPositionLoop());
    }
    // Results that waited for this login (finished offline, or in an earlier run).
    SendRankedReports();
}

// The account takes a free default name first, so it is listed even when the typed one is taken; a
// typed nickname then replaces it ("Nickname is taken." keeps the default).
void PlayFabManager::RegisterNewNickname(const std::string& typedNickname, Action onSuccess,
                                         ErrorAction onFailure, int attempt) {
    engine::Handle<PlayFabManager> self(this);
    // Starts the whole registration over, with a freshly fetched default name and the next attempt
    // number, so the waits grow. It serves both failures: no default name received, and a default
    // name refused.
    auto again = [self, typedNickname, onSuccess, onFailure, attempt] {
        if (self)
            self->Retry(attempt, [self, typedNickname, onSuccess, onFailure, attempt] {
                if (self)
                    self->RegisterNewNickname(typedNickname, onSuccess, onFailure, attempt + 1);
            });
    };
    GetDefaultNickname(
        [self, typedNickname, onSuccess, onFailure, again](std::string nickname) {
            if (!self)
                return;
            // An empty name cannot be registered, since UpdatePlayerDisplayName drops it without
            // calling back, so it is treated like a failed fetch.
            if (nickname.empty()) {
                again();
                return;
            }
            self->_playerAccountInfo.nickname = nickname;
            if (PlayerManager* players = PlayerManager::Instance())
                players->UpdatePlayerPlayFabAccount(self->_playerAccountInfo);
            // Still signing in until the service has answered for the default name: a name the player
            // sends meanwhile could be answered first and then written over by the default's answer.
            Action registered = [self, nickname, typedNickname, onSuccess, onFailure] {
                if (!self)
                    return;
                // The default name is stored by now, so registration is over even if the typed
                // name is then refused. With default "Player7" and typed "Ann", "Ann" is sent next
                // and its answer goes to the caller; with nothing typed, the caller hears of
                // success here.
                self->_isRegisteringNickname = false;
                if (!typedNickname.empty() && typedNickname != nickname)
                    self->UpdatePlayerDisplayName(typedNickname, onSuccess, onFailure);
                else if (onSuccess)
                    onSuccess();
            };
            // A refusal of the default name leads to another try and is not passed to the caller,
            // whose onFailure hears only about the typed name.
            self->UpdatePlayerDisplayName(nickname, registered, IgnoringError(again));
        },
        again);
}

void PlayFabManager::GetDefaultNickname(std::function<void(std::string)> onSuccess, Action onError) {
    PlayFabClientAPI::ExecuteCloudScript(
        "GetDefaultUsername", std::nullopt,
        [onSuccess, onError](const json& result) {
            // The answer may be null when the function returned nothing, so the key is looked up
            // only in an object. The test below checks for the end iterator before it reads the
            // value's type.
            auto name = result.is_object() ? result.find("defaultPlayerName") : result.end();
            if (!result.is_object() || name == result.end() || !name->is_string()) {
                Log::Error("Playfab error GetDefaultUsername answered no defaultPlayerName: " +
                           engine::TextExcerpt::Of(result.dump()));
                if (onError)
                    onError();
                return;
            }
            if (onSuccess)
                onSuccess(name->get<std::string>());
        },
        [onError](const PlayFabError& error) {
            LogPlayFabError(error);
            if (onError)
                onError();
        });
}

void PlayFabManager::UpdatePlayerDisplayName(const std::string& displayName, Action onSuccess,
                                             Action onFailure) {
    UpdatePlayerDisplayName(displayName, std::move(onSuccess), IgnoringError(std::move(onFailure)));
}

void PlayFabManager::UpdatePlayerDisplayName(const std::string& displayName, Action onSuccess,
                                             ErrorAction onFailure) {
    // Neither callback runs in this case, so a caller that waits for an answer must make sure of a
    // login and a non-empty name first.
    if (!IsClientLoggedIn() || displayName.empty())
        return;
    PlayFabClientAPI::UpdateUserTitleDisplayName(
        displayName,
        [onSuccess](const std::string& name) {
            // The profile takes the name from the answer, not the one sent, so it matches what the
            // service stored.
            if (PlayerManager* players = PlayerManager::Instance())
                players->UpdatePlayerNickname(name);
            if (onSuccess)
                onSuccess();
        },
        [onFailure](const PlayFabError& error) {
            Log::Error(error.GenerateErrorReport());
            if (onFailure)
                onFailure(error);
        });
}

void PlayFabManager::SavePlayerAvatar(const std::string& id) {
    // Nothing is queued while logged out: OnLoginSuccess sends whatever skin is selected by then.
    if (!IsClientLoggedIn())
        return;
    SavePlayerAvatar(id, 0);
}

void PlayFabManager::SavePlayerAvatar(const std::string& id, int attempt) {
    engine::Handle<PlayFabManager> self(this);
    PlayFabClientAPI::UpdateAvatarUrl(
        id, [] { Log::Info("Avatar updated successfully "); },
        [self, id, attempt](const PlayFabError& error) {
            LogPlayFabError(error);
            if (self)
                self->Retry(attempt, [self, id, attempt] {
                    // Only the newest skin matters: a later selection already sent its own.
                    PlayerManager* players = PlayerManager::Instance();
                    // If skin A failed and the player has since picked B, the waiting retry for A
                    // ends here; sending it would put the old avatar over the new one.
                    if (self && (!players || players->GetPlayer().CurrentTokenID() == id))
                        self->SavePlayerAvatar(id, attempt + 1);
                });
        });
}

void PlayFabManager::FinishRankingMatch(Enums::MatchResult matchResult, bool playerWatchedAd) {
    // The profile's event sends it.
    if (PlayerManager* players = PlayerManager::Instance())
        players->AddRankedReport(matchResult, playerWatchedAd);
}

// Safe to call at any time and as often as wanted: it sends only those pending results that are
// not already on their way. Login, a returning connection, a new report and a finished save all
// call it.
void PlayFabManager::SendRankedReports() {
    // Held back only while the connection monitor says offline: before its first answer, a login that
    // landed is the service answering. A call that fails then waits for the monitor's online (Retry).
    PlayerManager* players = PlayerManager::Instance();
    const InternetConnectionManager* monitor = InternetConnectionManager::Instance();
    // True only once the monitor has given an answer and that answer is offline. With no monitor,
    // or none of its answers in yet, the login alone decides.
    const bool knownOffline = monitor && monitor->HasFirstAnswer() && !monitor->LastInternetStatus();
    if (!players || !IsClientLoggedIn() || knownOffline)
        return;
    Player& player = players->GetPlayer();
    // Never ahead of the save: a result the service counted must be in the file already, or a game
    // killed meanwhile would have its points without the crystals paid with them.
    if (player.HasUnsavedChanges()) {
        // However many results are added before the save, one waiting routine is enough, because
        // it sends everything pending when it wakes.
        if (!_reportsWaitForSave) {
            _reportsWaitForSave = true;
            engine::StartRoutine(*this, SendRankedReportsOnceSaved());
        }
        return;
    }
    // The loop runs over its own copy, so a report removed from the profile meanwhile cannot
    // disturb it.
    const std::vector<RankedReport> pending = player.PendingRankedReports();
    for (const RankedReport& report : pending)
        if (_reportsUnderWay.insert(report.matchId).second)
            SendRankedReport(report, 0);
}

// Waits until the profile has nothing unsaved, or is gone, and then starts the sending over with
// all its tests.
engine::Routine PlayFabManager::SendRankedReportsOnceSaved() {
    co_await engine::WaitUntil([] {
        PlayerManager* players = PlayerManager::Instance();
        return !players || !players->GetPlayer().HasUnsavedChanges();
    });
    // Cleared before the call: if the profile has unsaved changes again by then, SendRankedReports
    // must be able to start a new wait.
    _reportsWaitForSave = false;
    SendRankedReports();
}

void PlayFabManager::SendRankedReport(const RankedReport& report, int attempt) {
    engine::Handle<PlayFabManager> self(this);
    json parameter{{"matchResult", static_cast<int>(report.matchResult)}, {"watchedAd", report.watchedAd}};
    // A report without an ID is sent without the field rather than with an empty one.
    if (!report.matchId.empty())
        parameter["matchId"] = report.matchId;
    PlayFabClientAPI::ExecuteCloudScript(
        "FinishRankingMatch", parameter,
        [self, matchId = report.matchId](const json&) {
            Log::Info("Score updated successfully ");
            if (!self)
                return;
            // The ID leaves the set and the report leaves the profile together, so a finished
            // result is not picked up by a later SendRankedReports. The points may have moved the
            // player, hence the rank refresh that follows.
            self->_reportsUnderWay.erase(matchId);
            if (PlayerManager* players = PlayerManager::Instance())
                players->GetPlayer().RemovePendingRankedReport(matchId);
            self->RefreshPlayerRankingPosition();
        },
        [self, report, attempt](const PlayFabError& error) {
            LogPlayFabError(error);
            if (!self)
                return;
            // The ID stays in _reportsUnderWay through the whole wait, so a SendRankedReports in
            // between does not start a second chain of tries for the same match. It is released on
            // success, or below when the profile no longer holds the report.
            self->Retry(
                attempt,
                [self, report, attempt] {
                    if (!self)
                        return;
                    // The same ID again, while the profile still holds it (a profile made since may not).
                    PlayerManager* players = PlayerManager::Instance();
                    const std::vector<RankedReport> pending =
                        players ? players->GetPlayer().PendingRankedReports() : std::vector<RankedReport>();
                    if (std::find(pending.begin(), pending.end(), report) != pending.end())
                        self->SendRankedReport(report, attempt + 1);
                    else
                        self->_reportsUnderWay.erase(report.matchId);
                },
                error.RetryAfterSeconds);
        });
}

void PlayFabManager::GetLeaderboardAroundPlayer(Enums::LeaderboardType leaderboardType,
                                                ResultAction<GetLeaderboardResult> resultCallback,
                                                Action onError, int maxResultsCount) {
    // Logged out, it returns without calling either callback, so a caller cannot count on an
    // answer.
    if (!IsClientLoggedIn())
        return;
    PlayFabClientAPI::GetLeaderboardAroundPlayer(GetStatisticName(leaderboardType), maxResultsCount,
                                                 std::move(resultCallback),
                                                 [onError](const PlayFabError& error) {
                                                     Log::Error(error.GenerateErrorReport());
                                                     if (onError)
                                                         onError();
                                                 });
}

void PlayFabManager::GetTopTenLeaderboard(Enums::LeaderboardType leaderboardType,
                                          ResultAction<GetLeaderboardResult> resultCallback, Action onError) {
    if (!IsClientLoggedIn())
        return;
    // Positions count from 0, so the request starts at the top of the board.
    PlayFabClientAPI::GetLeaderboard(GetStatisticName(leaderboardType), 0,
                                     MAX_COUNT_RESULTS_FOR_TOP_TEN_RANKING, std::move(resultCallback),
                                     [onError](const PlayFabError& error) {
                                         Log::Error(error.GenerateErrorReport());
                                         if (onError)
                                             onError();
                                     });
}

// Asks without testing for a login first. A failure is only logged, so the caller hears nothing
// when no time came.
void PlayFabManager::GetServerTime(ResultAction<GetTimeResult> onSucces) {
    PlayFabClientAPI::GetTime(std::move(onSucces),
                              [](const PlayFabError& error) { Log::Info(error.GenerateErrorReport()); });
}

// Asks for a board of one row around the player, so the first row is taken as the player's own.
// The service counts positions from 0: Position 4 is reported as rank 5. An empty board or a score
// of 0 reports nothing, and the last known rank is left alone.
void PlayFabManager::RefreshPlayerRankingPosition() {
    engine::Handle<PlayFabManager> self(this);
    GetLeaderboardAroundPlayer(
        Enums::LeaderboardType::Overall,
        [self](const GetLeaderboardResult& result) {
            if (!self || result.Leaderboard.empty())
                return;
            const PlayerLeaderboardEntry& own = result.Leaderboard.front();
            if (own.StatValue > 0)
                self->OnPlayerRankingPositionRefreshed(own.Position + 1);
        },
        nullptr, 1);
}

// Asks at once and then after each interval, for good. A round that falls in a logged-out time
// sends nothing, and the loop simply goes on to the next.
engine::Routine PlayFabManager::RefreshPlayerRankingPositionLoop() {
    for (;;) {
        RefreshPlayerRankingPosition();
        co_await engine::SecondsRealtime(REFRESH_PLAYER_RANK_INTERVAL);
    }
}

// The longer wait wins: a service that asks for 30 seconds gets them even when the attempt's own
// delay is shorter, while atLeastSeconds of 0 leaves the delay as it is.
void PlayFabManager::Retry(int attempt, Action call, int atLeastSeconds) {
    engine::StartRoutine(*this, RetryAfter(std::max(RetryDelay(attempt), static_cast<float>(atLeastSeconds)),
                                           std::move(call)));
}

engine::Routine PlayFabManager::RetryAfter(float seconds, Action call) {
    co_await engine::SecondsRealtime(seconds);
    // The delay is a minimum. If the client is offline or logged out when it ends, the call stays
    // here until both are in order, so no attempt is spent on a request that could not succeed.
    co_await engine::WaitUntil([this] { return _isOnline && IsClientLoggedIn(); });
    call();
}

} // namespace game
