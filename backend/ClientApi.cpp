/*
 * Turns one decoded JSON call into store operations and a JSON reply. Handle selects the operation
 * by name; login works without a ticket, while the other operations first go through Authenticate,
 * which finds the account id in the ticket cache or the store. The operations read the body
 * through small field readers that throw ApiError on bad input, so the code after them works on
 * checked values. Both leaderboard calls share ReadBoard for the request and BoardResponse for the
 * reply.
 */
#include "backend/ClientApi.h"

#include "backend/ApiError.h"
#include "backend/CloudScript.h"
#include "backend/DisplayNames.h"
#include "backend/SessionTickets.h"
#include "backend/Statistics.h"
#include "backend/TimeFormat.h"

#include <chrono>
#include <fmt/format.h>

namespace backend {

namespace {
using nlohmann::json;

// Does not return, which is why callers can use the value they tested straight after the check.
[[noreturn]] void BadField(const std::string& field, const std::string& message) {
    throw ApiError(Errors::InvalidParams, "Invalid input parameters", {{field, {message}}});
}

// Treats an explicit null like a missing field. The pointer leads into the body, so it must not
// outlive it.
const json* Field(const json& body, const char* name) {
    const auto it = body.find(name);
    return it == body.end() || it->is_null() ? nullptr : &*it;
}

// The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
std::string RequiredString(const json& body, const char* name, std::size_t maxBytes,
                           bool allowEmpty = false) {
    const json* value = Field(body, name);
    if (!value)
        BadField(name, fmt::format("The {} field is required.", name));
    if (!value->is_string())
        BadField(name, fmt::format("{} must be a string.", name));
    const auto& text = value->get_ref<const std::string&>();
    if (!allowEmpty && text.empty())
        BadField(name, fmt::format("{} must not be empty.", name));
    if (text.size() > maxBytes)
        BadField(name, fmt::format("{} must be at most {} bytes.", name, maxBytes));
    return text;
}

// Nothing is converted: 1 or "true" is an error, and only a missing or null field gives the
// fallback.
bool OptionalBool(const json& body, const char* name, bool fallback) {
    const json* value = Field(body, name);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        BadField(name, fmt::format("{} must be true or false.", name));
    return value->get<bool>();
}

// Both limits are inclusive, and max must not be negative because it is compared as unsigned. A
// number written as 1.0 is refused, since JSON parsing makes it a floating-point value.
std::optional<std::int64_t> OptionalInt(const json& body, const char* name, std::int64_t min,
                                        std::int64_t max) {
    const json* value = Field(body, name);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        BadField(name, fmt::format("{} must be a whole number.", name));
    // Unsigned values above the signed range are out of range too.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        BadField(name, fmt::format("{} must be between {} and {}.", name, min, max));
    // An unsigned value is at most max by now, so this conversion cannot wrap. Without the check
    // above, 18446744073709551615 would turn into -1, which a negative min could let through.
    const auto number = value->get<std::int64_t>();
    if (number < min || number > max)
        BadField(name, fmt::format("{} must be between {} and {}.", name, min, max));
    return number;
}

struct ProfileConstraints {
    // Separates an absent object from an empty one: an empty one still asks for a profile, which
    // then holds only the player's id.
    bool Asked = false;
    bool DisplayName = false;
    bool AvatarUrl = false;
};

ProfileConstraints ReadConstraints(const json& body) {
    const json* value = Field(body, "ProfileConstraints");
    if (!value)
        return {};
    if (!value->is_object())
        BadField("ProfileConstraints", "ProfileConstraints must be an object.");
    return {true, OptionalBool(*value, "ShowDisplayName", false),
            OptionalBool(*value, "ShowAvatarUrl", false)};
}

// The statistic, the version asked for (default: the current one), and the board of that version.
struct BoardChoice {
    const Statistic* Stat;
    std::int64_t Version;
    std::string Key;
};

BoardChoice ReadBoard(const json& body, std::int64_t nowMs) {
    const auto name = RequiredString(body, "StatisticName", ClientApi::MAX_ID_LENGTH);
    const Statistic* statistic = Statistics::Find(name);
    if (!statistic)
        BadField("StatisticName", "No statistic of that name.");
    const auto current = Statistics::VersionAt(statistic->Period, nowMs);
    // The current version is both the upper limit and the default: when it is 5, asking for 6 is
    // an error and asking for 3 selects an older board.
    const auto version = OptionalInt(body, "Version", 0, current).value_or(current);
    return {statistic, version, Statistics::BoardKey(*statistic, version)};
}

json BoardResponse(const BoardChoice& board, const std::vector<BoardEntry>& entries,
                   const ProfileConstraints& constraints) {
    json list = json::array();
    for (const auto& entry : entries) {
        json row = {{"PlayFabId", entry.PlayFabId}, {"StatValue", entry.Value}, {"Position", entry.Position}};
        // A player without a name gets no DisplayName key at all, rather than an empty string.
        // This key does not depend on the constraints, which shape only the Profile object.
        if (!entry.DisplayName.empty())
            row["DisplayName"] = entry.DisplayName;
        if (constraints.Asked) {
            json shown = {{"PlayerId", entry.PlayFabId}};
            if (constraints.DisplayName && !entry.DisplayName.empty())
                shown["DisplayName"] = entry.DisplayName;
            if (constraints.AvatarUrl && !entry.AvatarUrl.empty())
                shown["AvatarUrl"] = entry.AvatarUrl;
            row["Profile"] = std::move(shown);
        }
        list.push_back(std::move(row));
    }
    // Worked out from the version being shown, not from the present one, and sent as null when
    // there is no next reset.
    const auto next = Statistics::NextResetMs(board.Stat->Period, board.Version);
    return {{"Leaderboard", std::move(list)},
            {"Version", board.Version},
            {"NextReset", next ? json(FormatUtc(*next)) : json(nullptr)}};
}
} // namespace

ClientApi::ClientApi(std::shared_ptr<Store> store, std::string titleId, std::shared_ptr<Clock> clock,
                     RateLimits limits, std::optional<std::uint64_t> nameSeed)
    : _store(std::move(store)), _titleId(std::move(titleId)), _clock(std::move(clock)), _limits(limits),
      _names(nameSeed) {}

json ClientApi::Handle(const std::string& operation, const std::optional<std::string>& ticket,
                       const json& body, const std::string& clientAddress) {
    // The shape of the body is tested before the name and the ticket, so the readers can count on
    // an object. An unknown operation is reported as such even when the ticket is missing.
    if (!body.is_object())
        throw ApiError(Errors::InvalidRequest, "The request body must be a JSON object");
    if (operation == "LoginWithCustomID")
        return LoginWithCustomID(body, clientAddress);
    if (operation == "GetTime") {
        Authenticate(ticket);
        return GetTime();
    }
    using Operation = json (ClientApi::*)(const std::string&, const json&);
    // Holds the operations that take the account id and the body; another one of that form needs
    // only a row here. GetTime and GetLeaderboard have other signatures and are handled outside
    // the table.
    static const std::pair<const char*, Operation> OPERATIONS[] = {
        {"UpdateUserTitleDisplayName", &ClientApi::UpdateUserTitleDisplayName},
        {"UpdateAvatarUrl", &ClientApi::UpdateAvatarUrl},
        {"ExecuteCloudScript", &ClientApi::ExecuteCloudScript},
        {"GetLeaderboardAroundPlayer", &ClientApi::GetLeaderboardAroundPlayer},
    };
    for (const auto& [name, run] : OPERATIONS)
        if (operation == name)
            return (this->*run)(Authenticate(ticket), body);
    if (operation == "GetLeaderboard") {
        // The id is dropped: the call matters only because it throws when the ticket is not valid.
        Authenticate(ticket);
        return GetLeaderboard(body);
    }
    // The name comes from the client, so it is cut before it is echoed in the message.
    throw ApiError(Errors::InvalidRequest,
                   fmt::format("Unknown operation {}", operation.substr(0, MAX_ID_LENGTH)));
}

std::string ClientApi::Authenticate(const std::optional<std::string>& ticket) {
    if (!ticket || ticket->empty())
        throw ApiError(Errors::NotAuthenticated,
                       "This call needs the X-Authorization header with a session ticket");
    // The size is limited before the digest is computed, so an oversized header costs no hashing.
    if (ticket->size() > 256)
        throw ApiError(Errors::InvalidSessionTicket, "Invalid session ticket");
    // Cache and store are both searched by digest, the same form under which login saves a ticket;
    // the ticket text itself is not passed to either.
    const auto digest = SessionTickets::Digest(*ticket);
    const auto now = _clock->NowMs();
    if (auto owner = _tickets.Find(digest, now))
        return std::move(*owner);
    auto record = _store->FindTicket(digest, now);
    if (!record)
        throw ApiError(Errors::InvalidSessionTicket, "The session ticket is unknown or has expired");
    // Must come before the move below, or the cache would be given a record whose id has been
    // moved out.
    _tickets.Remember(digest, *record);
    return std::move(record->PlayFabId);
}

// Takes one token for the key and returns if there is no wait; otherwise it throws with the
// waiting time. The prefix in a key, "login:" or "report:", keeps the two kinds of count apart.
void ClientApi::Limit(const std::string& key, const RateRule& rule) {
    const auto waitMs = _store->TakeRateToken(key, rule, _clock->NowMs());
    if (waitMs <= 0)
        return;
    // Rounds up, so 1 ms becomes 1 second and 1001 ms becomes 2. Rounding down could yield 0,
    // which ApiError takes as no retry time.
    const auto seconds = static_cast<int>((waitMs + 999) / 1000);
    throw ApiError(Errors::APIClientRequestRateLimitExceeded,
                   fmt::format("Too many calls: try again in {} second{}", seconds, seconds == 1 ? "" : "s"),
                   {}, seconds);
}

json ClientApi::LoginWithCustomID(const json& body, const std::string& clientAddress) {
    // Counted by address, as no account is known yet, and before the body is checked, so failed
    // attempts use up tokens as well.
    Limit("login:" + clientAddress, _limits.Logins);
    const json* title = Field(body, "TitleId");
    if (!title || !title->is_string() || title->get_ref<const std::string&>() != _titleId)
        throw ApiError(Errors::InvalidTitleId, "Invalid title id");
    const auto customId = RequiredString(body, "CustomId", MAX_ID_LENGTH);
    const bool create = OptionalBool(body, "CreateAccount", false);
    const auto now = _clock->NowMs();
    // The new id is only an offer for an account that may have to be created. The code below uses
    // login.PlayFabId, because an existing account has its own.
    const auto login = _store->Login(customId, SessionTickets::NewPlayFabId(), create, now);
    if (!login.Found)
        throw ApiError(Errors::AccountNotFound, "User not found");
    const auto ticket = SessionTickets::NewTicket();
    // Saved before the reply is built, so a client cannot receive a ticket that the store failed
    // to take.
    _store->SaveTicket(SessionTickets::Digest(ticket), login.PlayFabId, now + SessionTickets::LIFETIME_MS);
    // Without an earlier login LastLoginTime is MIN_DATE_TIME, so the field is present in every
    // reply.
    return {{"SessionTicket", ticket},
            {"PlayFabId", login.PlayFabId},
            {"NewlyCreated", login.NewlyCreated},
            {"LastLoginTime", login.PreviousLoginMs ? FormatUtc(*login.PreviousLoginMs) : MIN_DATE_TIME}};
}

json ClientApi::UpdateUserTitleDisplayName(const std::string& playFabId, const json& body) {
    // UTF-8 needs up to four bytes for a character, hence the factor. Empty text is let through
    // here so that DisplayNames::Problem decides about it.
    const auto name = RequiredString(body, "DisplayName", 4 * DisplayNames::MAX_LENGTH, true);
    if (const auto problem = DisplayNames::Problem(name))
        BadField("DisplayName", *problem);
    // The folded form goes along with the name as typed; a false result is reported as a name that
    // is not available.
    if (!_store->SetDisplayName(playFabId, name, DisplayNames::Fold(name)))
        throw ApiError(Errors::NameNotAvailable, "Name not available");
    return {{"DisplayName", name}};
}

json ClientApi::UpdateAvatarUrl(const std::string& playFabId, const json& body) {
    _store->SetAvatarUrl(playFabId, RequiredString(body, "ImageUrl", MAX_URL_LENGTH, true));
    return json::object();
}

json ClientApi::ExecuteCloudScript(const std::string& playFabId, const json& body) {
    const auto name = RequiredString(body, "FunctionName", MAX_ID_LENGTH);
    // The value is not used; the call is there to reject a field that is not a boolean.
    OptionalBool(body, "GeneratePlayStreamEvent", false);
    // Only this function has a limit of its own, counted per account. It is applied before the
    // script runs, so a refused report changes nothing.
    if (name == "FinishRankingMatch")
        Limit("report:" + playFabId, _limits.Reports);
    const json* parameter = Field(body, "FunctionParameter");
    // A steady clock, because a duration must not jump when the system time is adjusted; _clock is
    // for dates and expiry.
    const auto started = std::chrono::steady_clock::now();
    auto outcome =
        CloudScript::Run(*_store, *_clock, _names, playFabId, name, parameter ? *parameter : json(nullptr));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    json data = {{"FunctionName", name},
                 {"Revision", 1},
                 {"FunctionResult", std::move(outcome.Result)},
                 {"Logs", json::array()},
                 {"ExecutionTimeSeconds", took.count()}};
    // A script's own error travels inside a normal reply, and the key is left out when there is
    // none.
    if (!outcome.Error.is_null())
        data["Error"] = std::move(outcome.Error);
    return data;
}

json ClientApi::GetLeaderboard(const json& body) {
    const auto board = ReadBoard(body, _clock->NowMs());
    const auto start = OptionalInt(body, "StartPosition", 0, 1'000'000'000).value_or(0);
    const auto count = OptionalInt(body, "MaxResultsCount", 1, MAX_RESULTS).value_or(DEFAULT_RESULTS);
    const auto constraints = ReadConstraints(body);
    // All fields have been read by now, so a bad request fails before the board is queried.
    const auto entries = _store->BoardRange(board.Key, start, static_cast<int>(count));
    return BoardResponse(board, entries, constraints);
}

json ClientApi::GetLeaderboardAroundPlayer(const std::string& playFabId, const json& body) {
    const auto board = ReadBoard(body, _clock->NowMs());
    const auto count = OptionalInt(body, "MaxResultsCount", 1, MAX_RESULTS).value_or(DEFAULT_RESULTS);
    const auto constraints = ReadConstraints(body);
    std::string player = playFabId;
    // Without this field, or with null, the window is centred on the caller. If it is present it
    // must be a non-empty string, and an id other than the caller's must belong to an account.
    if (Field(body, "PlayFabId")) {
        player = RequiredString(body, "PlayFabId", MAX_ID_LENGTH);
        if (player != playFabId && !_store->AccountExists(player))
            throw ApiError(Errors::AccountNotFound, "User not found");
    }
    const auto window = _store->AroundPlayer(board.Key, player, static_cast<int>(count));
    return BoardResponse(board, window.Entries, constraints);
}

json ClientApi::GetTime() {
    // Uses the same clock as ticket expiry and board versions, so a client can compare this time
    // with NextReset.
    return {{"Time", FormatUtc(_clock->NowMs())}};
}

} // namespace backend
