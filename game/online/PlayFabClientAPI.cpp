/*
 * Talks to the PlayFab client service: it builds a JSON body for each operation, posts it and
 * hands back either a typed result or a PlayFabError. The public operations go through Call, which
 * adds the ticket, checks the answer's envelope and passes its data to a small reader. Readers
 * report a bad shape by throwing a JSON exception, which Call turns into an error.
 * LoginWithCustomID stores the ticket in the current world's session, and the other operations
 * need it, so a login has to come first.
 */
#include "game/online/PlayFabClientAPI.h"

#include "engine/core/World.h"
#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace game {

using engine::platform::WebRequest;
using nlohmann::json;

namespace {
// The service's answers to a call whose ticket it does not take.
constexpr int NOT_AUTHENTICATED = 1074;
constexpr int INVALID_SESSION_TICKET = 1100;

// Where the service is: the program's settings, the same for every game it runs.
struct ClientSettings {
    std::string baseUrl = "http://127.0.0.1:0";
    std::string titleId = "EDGEWISE";
};
// Built on first use and shared by the whole program, unlike the session, which belongs to one
// world.
ClientSettings& Settings() {
    static ClientSettings settings;
    return settings;
}

// The login of one world (one running game): a world system, so a game that starts again starts logged
// out and games side by side log in each on its own. The ticket holds only for the address it came from.
struct Session {
    explicit Session(engine::World&) {}
    std::string ticket;
    std::string baseUrl;
    engine::Event<> OnExpired;
};
// The current world's login; null while no world runs.
Session* CurrentSession() {
    engine::World* world = engine::World::Current();
    return world ? &world->GetSystem<Session>() : nullptr;
}
// The ticket counts only while the base address is the one it was issued by. After SetBaseUrl
// changes the address this gives an empty string, though the ticket is still stored; setting the
// old address again makes it count once more.
std::string HeldTicket() {
    const Session* session = CurrentSession();
    return session && session->baseUrl == Settings().baseUrl ? session->ticket : std::string();
}

// An httpCode of 0 stands for a request that got no answer, and NicknameRefusal reads it that way.
PlayFabError MakeError(const std::string& operation, int httpCode, std::string name, int code,
                       std::string message) {
    PlayFabError error;
    error.Operation = operation;
    error.HttpCode = httpCode;
    error.Error = std::move(name);
    error.ErrorCode = code;
    error.ErrorMessage = std::move(message);
    return error;
}

// Asks the service to include the names and avatars that ReadLeaderboard takes from each row's
// Profile.
json ProfileConstraints() {
    return json{{"ShowDisplayName", true}, {"ShowAvatarUrl", true}};
}

// A missing member and one that is not a string both give an empty string, so callers cannot tell
// these from a text that is really empty.
std::string StringOr(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first text of an errorDetails object ({"Field": ["why", ...]}); anything else gives none.

std::string FirstDetail(const json& envelope) {
    // The JSON library keeps an object's members sorted by key, so "first" means first by field
    // name and not by the order sent. With {"B": ["x"], "A": []} the empty list of A is passed
    // over and the result is "x".
    const auto details = envelope.find("errorDetails");
    if (details == envelope.end() || !details->is_object())
        return {};
    for (const auto& [field, reasons] : details->items())
        if (reasons.is_array() && !reasons.empty() && reasons.front().is_string())
            return reasons.front().get<std::string>();
    return {};
}

// A member of the wrong type reads as missing: an answer is never trusted to have the shape it should.
int IntOr(const json& object, const char* key, int fallback) {
    // Only whole numbers count: 200 is read, while 200.0 and "200" give the fallback.
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
} // namespace

// A call without a login reads "GetTime: NotAuthenticated (1074) Must be logged in to call this
// method".
std::string PlayFabError::GenerateErrorReport() const {
    return fmt::format("{}: {} ({}) {}", Operation, Error, ErrorCode, ErrorMessage);
}

void PlayFabClientAPI::SetBaseUrl(std::string baseUrl) {
    // Call appends "/Client/" itself, so a slash left at the end would be doubled. It also lets
    // the same address, written with or without the slash, match the one stored with the ticket.
    while (!baseUrl.empty() && baseUrl.back() == '/')
        baseUrl.pop_back();
    Settings().baseUrl = std::move(baseUrl);
}

const std::string& PlayFabClientAPI::BaseUrl() {
    return Settings().baseUrl;
}

void PlayFabClientAPI::SetTitleId(std::string titleId) {
    Settings().titleId = std::move(titleId);
}

bool PlayFabClientAPI::IsClientLoggedIn() {
    return !HeldTicket().empty();
}

// Takes the session of the given world, not of the current one, so a listener can be added for a
// world that is not running at the moment.
engine::Event<>& PlayFabClientAPI::OnSessionExpired(engine::World& world) {
    return world.GetSystem<Session>().OnExpired;
}

// Drops the ticket without raising OnExpired, which is kept for a ticket the service refused. With
// no current world there is nothing to forget.
void PlayFabClientAPI::ForgetAllCredentials() {
    if (Session* session = CurrentSession())
        session->ticket.clear();
}

// Sends one operation and sorts its outcome. A missing login or a request that cannot be made is
// reported before Call returns, so onError may run inside the caller's own call; the other
// outcomes arrive when the request completes.
void PlayFabClientAPI::Call(const std::string& operation, json body, bool needsTicket, DataCallback onData,
                            ErrorCallback onError) {
    auto fail = [operation, onError](const PlayFabError& error) {
        if (onError)
            onError(error);
    };
    // Answered here without a request, with the code the service itself uses for
    // NOT_AUTHENTICATED.
    if (needsTicket && !IsClientLoggedIn()) {
        fail(MakeError(operation, 401, "NotAuthenticated", 1074, "Must be logged in to call this method"));
        return;
    }
    WebRequest::Headers headers{{"Content-Type", "application/json; charset=utf-8"}};
    // Kept for the completion below, which must know which ticket this request carried even if the
    // session holds another by then.
    const std::string ticket = needsTicket ? HeldTicket() : std::string();
    if (needsTicket)
        headers.emplace_back("X-Authorization", ticket);
    std::shared_ptr<WebRequest> request;
    // The try also covers body.dump(), which throws on text that is not valid UTF-8; such a name
    // ends as an error and not as an exception in the caller.
    try {
        request = WebRequest::Post(Settings().baseUrl + "/Client/" + operation, body.dump(),
                                   std::move(headers), REQUEST_TIMEOUT_SECONDS);
    } catch (const std::exception& e) {
        fail(MakeError(operation, 0, "ServiceUnavailable", 0, e.what()));
        return;
    }
    // The request holds this callback, so a shared pointer captured in it would make the request
    // keep itself alive.
    std::weak_ptr<WebRequest> weak = request;
    request->OnCompleted([weak, operation, ticket, onData = std::move(onData), fail] {
        auto done = weak.lock();
        if (!done)
            return;
        if (done->GetResult() == WebRequest::Result::ConnectionError) {
            fail(MakeError(operation, 0, "ServiceUnavailable", 0, done->Error()));
            return;
        }
        // The last argument turns exceptions off: broken JSON comes back as a discarded value,
        // which is tested next.
        json envelope = json::parse(done->Text(), nullptr, false);
        if (envelope.is_discarded() || !envelope.is_object()) {
            fail(MakeError(operation, static_cast<int>(done->ResponseCode()), "UnreadableAnswer", 0,
                           "the answer is not a JSON object"));
            return;
        }
        // The envelope's own code goes before the HTTP status, and success needs 200 in both. An
        // HTTP 200 whose body says 400 is therefore an error with HttpCode 400.
        const int code = IntOr(envelope, "code", static_cast<int>(done->ResponseCode()));
        if (code != 200 || done->ResponseCode() != 200) {
            const int errorCode = IntOr(envelope, "errorCode", 0);
            // Only the ticket this call carried: a login that landed meanwhile keeps its new one.
            const bool ticketRefused = errorCode == INVALID_SESSION_TICKET || errorCode == NOT_AUTHENTICATED;
            if (!ticket.empty() && ticketRefused && HeldTicket() == ticket) {
                // The session cannot be null here: the held ticket equals one that is not empty,
                // and without a session it would be empty. The ticket is cleared before the event,
                // so listeners already see the player logged out, and they run before the caller's
                // onError.
                Session* session = CurrentSession();
                session->ticket.clear();
                session->OnExpired();
            }
            PlayFabError error = MakeError(operation, code, StringOr(envelope, "error"), errorCode,
                                           StringOr(envelope, "errorMessage"));
            // Read as 64 bits and capped at an hour before it is narrowed to int: 5000 becomes
            // 3600. Zero, a negative number or another type leaves the error's default.
            if (const auto wait = envelope.find("retryAfterSeconds");
                wait != envelope.end() && wait->is_number_integer() && wait->get<std::int64_t>() > 0)
                error.RetryAfterSeconds =
                    static_cast<int>(std::min<std::int64_t>(wait->get<std::int64_t>(), 3600));
            error.Detail = FirstDetail(envelope);
            fail(error);
            return;
        }
        // An answer without data is read as an empty object, so a reader that requires a member
        // fails in at() and one that ignores the data still succeeds.
        const json data = envelope.contains("data") ? envelope["data"] : json::object();
        try {
            // Readers throw on a required member that is missing or of the wrong type; the catch
            // turns that into UnreadableAnswer. Exceptions of other kinds pass through.
            onData(data);
        } catch (const json::exception& e) {
            fail(MakeError(operation, code, "UnreadableAnswer", 0, e.what()));
        }
    });
}

void PlayFabClientAPI::LoginWithCustomID(const std::string& customId, bool createAccount,
                                         ResultCallback<LoginResult> onSuccess, ErrorCallback onError) {
    json body{{"TitleId", Settings().titleId}, {"CustomId", customId}, {"CreateAccount", createAccount}};
    // Remembers the address the login is sent to, for comparison when the answer comes.
    const std::string base = Settings().baseUrl;
    Call(
        "LoginWithCustomID", std::move(body), false,
        [onSuccess = std::move(onSuccess), base](const json& data) {
            LoginResult result;
            // The ticket and the id are required, and at() throws without them; a missing
            // NewlyCreated only reads as false.
            result.SessionTicket = data.at("SessionTicket").get<std::string>();
            result.PlayFabId = data.at("PlayFabId").get<std::string>();
            result.NewlyCreated = data.value("NewlyCreated", false);
            // A ticket from another service (the address changed meanwhile) is not kept.
            Session* session = CurrentSession();
            if (session && base == Settings().baseUrl) {
                // Stored before onSuccess runs, so that the callback can already make calls that
                // need a ticket.
                session->ticket = result.SessionTicket;
                session->baseUrl = base;
            }
            if (onSuccess)
                onSuccess(result);
        },
        std::move(onError));
}

void PlayFabClientAPI::UpdateUserTitleDisplayName(const std::string& displayName,
                                                  ResultCallback<std::string> onSuccess,
                                                  ErrorCallback onError) {
    Call(
        "UpdateUserTitleDisplayName", json{{"DisplayName", displayName}}, true,
        [onSuccess = std::move(onSuccess)](const json& data) {
            // Passes on the name as the service returned it, which is not taken to equal the one
            // sent.
            const std::string name = data.at("DisplayName").get<std::string>();
            if (onSuccess)
                onSuccess(name);
        },
        std::move(onError));
}

void PlayFabClientAPI::UpdateAvatarUrl(const std::string& imageUrl, std::function<void()> onSuccess,
                                       ErrorCallback onError) {
    Call(
        "UpdateAvatarUrl", json{{"ImageUrl", imageUrl}}, true,
        [onSuccess = std::move(onSuccess)](const json&) {
            if (onSuccess)
                onSuccess();
        },
        std::move(onError));
}

void PlayFabClientAPI::ExecuteCloudScript(const std::string& functionName,
                                          std::optional<json> functionParameter,
                                          ResultCallback<json> onSuccess, ErrorCallback onError) {
    json body{{"FunctionName", functionName}, {"GeneratePlayStreamEvent", true}};
    // With no parameter the member is left out of the body and not sent as null.
    if (functionParameter)
        body["FunctionParameter"] = std::move(*functionParameter);
    Call(
        "ExecuteCloudScript", std::move(body), true,
        [onSuccess = std::move(onSuccess), onError, functionName](const json& data) {
            // The call can succeed while the script fails: the envelope then says 200 and the
            // failure sits in the data. It is reported through onError with HttpCode 200 and the
            // function's name in the message.
            auto failed = data.find("Error");
            if (failed != data.end() && failed->is_object()) {
                if (onError)
                    onError(MakeError("ExecuteCloudScript", 200, StringOr(*failed, "Error"), 0,
                                      functionName + ": " + StringOr(*failed, "Message")));
                return;
            }
            // A script that returned nothing gives a null value, so onSuccess must be ready for
            // one.
            const json result = data.contains("FunctionResult") ? data["FunctionResult"] : json();
            if (onSuccess)
                onSuccess(result);
        },
        std::move(onError));
}

GetLeaderboardResult PlayFabClientAPI::ReadLeaderboard(const json& data) {
    GetLeaderboardResult result;
    // A wrong shape of the whole answer throws, and Call reports it as UnreadableAnswer; without
    // this the caller could take it for an empty board.
    if (!data.is_object())
        throw json::type_error::create(302, "the leaderboard answer is not an object", nullptr);
    result.Version = IntOr(data, "Version", 0);
    const json& rows = data.at("Leaderboard");
    if (!rows.is_array())
        throw json::type_error::create(302, "Leaderboard is not a list", nullptr);
    // A row that cannot be read is left out; the others are still the board.
    for (const json& item : rows) {
        const auto stat = item.is_object() ? item.find("StatValue") : item.end();
        const auto position = item.is_object() ? item.find("Position") : item.end();
        // A row needs a whole-number StatValue and a Position of at least 0. Points of zero or
        // less are kept here; LeaderboardsWindow drops those rows itself.
        if (!item.is_object() || stat == item.end() || position == item.end() || !stat->is_number_integer() ||
            !position->is_number_integer() || position->get<long long>() < 0)
            continue;
        PlayerLeaderboardEntry entry;
        entry.PlayFabId = StringOr(item, "PlayFabId");
        entry.DisplayName = StringOr(item, "DisplayName");
        entry.StatValue = IntOr(item, "StatValue", 0);
        entry.Position = IntOr(item, "Position", 0);
        // The profile is optional: a row without one stays on the board with these fields at their
        // defaults.
        if (auto profile = item.find("Profile"); profile != item.end() && profile->is_object()) {
            entry.Profile.PlayerId = StringOr(*profile, "PlayerId");
            entry.Profile.DisplayName = StringOr(*profile, "DisplayName");
            entry.Profile.AvatarUrl = StringOr(*profile, "AvatarUrl");
        }
        result.Leaderboard.push_back(std::move(entry));
    }
    return result;
}

void PlayFabClientAPI::GetLeaderboard(const std::string& statisticName, int startPosition,
                                      int maxResultsCount, ResultCallback<GetLeaderboardResult> onSuccess,
                                      ErrorCallback onError) {
    json body{{"StatisticName", statisticName},
              {"StartPosition", startPosition},
              {"MaxResultsCount", maxResultsCount},
              {"ProfileConstraints", ProfileConstraints()}};
    Call(
        "GetLeaderboard", std::move(body), true,
        [onSuccess = std::move(onSuccess)](const json& data) {
            // Read before onSuccess is tested, so an unreadable board reaches onError even when
            // nobody takes the result.
            const GetLeaderboardResult result = ReadLeaderboard(data);
            if (onSuccess)
                onSuccess(result);
        },
        std::move(onError));
}

void PlayFabClientAPI::GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResultsCount,
                                                  ResultCallback<GetLeaderboardResult> onSuccess,
                                                  ErrorCallback onError) {
    // The body names no player: whose neighbourhood is meant follows from the ticket sent with it.
    json body{{"StatisticName", statisticName},
              {"MaxResultsCount", maxResultsCount},
              {"ProfileConstraints", ProfileConstraints()}};
    Call(
        "GetLeaderboardAroundPlayer", std::move(body), true,
        [onSuccess = std::move(onSuccess)](const json& data) {
            const GetLeaderboardResult result = ReadLeaderboard(data);
            if (onSuccess)
                onSuccess(result);
        },
        std::move(onError));
}

void PlayFabClientAPI::GetTime(ResultCallback<GetTimeResult> onSuccess, ErrorCallback onError) {
    Call(
        "GetTime", json::object(), true,
        [onSuccess = std::move(onSuccess)](const json& data) {
            const std::string text = data.at("Time").get<std::string>();
            std::optional<DateTime> time = DateTime::TryParseIso(text);
            // Thrown as a JSON exception on purpose, since that is the kind Call catches and
            // reports as UnreadableAnswer.
            if (!time)
                throw json::other_error::create(501, "unreadable time '" + text + "'", nullptr);
            if (onSuccess)
                onSuccess(GetTimeResult{*time});
        },
        std::move(onError));
}

} // namespace game
