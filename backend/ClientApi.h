#pragma once
// The operations of the client API, without the HTTP around them: a request body in, the envelope's
// `data` out, or an ApiError. Every operation but login runs for the account of its session ticket.
#include "backend/Clock.h"
#include "backend/DefaultNameSource.h"
#include "backend/Store.h"
#include "backend/TicketCache.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backend {

// How often one account may report a ranked match, and one address log in. A rule with an interval of
// 0 limits nothing.
struct RateLimits {
    // No faster than the shortest match: a line of four takes four moves of one's own, each behind
    // the opponent's second of thought and two tokens' flights, so about ten seconds; three at once
    // for results that waited for the connection and go together.
    RateRule Reports{3, 10'000};
    // Generous: a household, a school or a café shares one address.
    RateRule Logins{60, 1'000};

    static RateLimits None() { return {{1, 0}, {1, 0}}; }
};

class ClientApi {
public:
    static constexpr int DEFAULT_RESULTS = 10;
    static constexpr int MAX_RESULTS = 100;
    static constexpr std::size_t MAX_ID_LENGTH = 100;
    static constexpr std::size_t MAX_URL_LENGTH = 1024;

    // `nameSeed`: the default names' digits follow it (a run that must repeat); none: the system's entropy.
    ClientApi(std::shared_ptr<Store> store, std::string titleId, std::shared_ptr<Clock> clock,
              RateLimits limits = {}, std::optional<std::uint64_t> nameSeed = std::nullopt);

    // `ticket` is the X-Authorization header, when there was one; `clientAddress` the address the
    // request came from, for the limit on logins.
    nlohmann::json Handle(const std::string& operation, const std::optional<std::string>& ticket,
                          const nlohmann::json& body, const std::string& clientAddress = {});

    Store& GetStore() { return *_store; }
    const Clock& GetClock() const { return *_clock; }

private:
    std::string Authenticate(const std::optional<std::string>& ticket);
    // Throws the rate limit's ApiError (with its retry time) when `key` is over `rule`.
    void Limit(const std::string& key, const RateRule& rule);

    nlohmann::json LoginWithCustomID(const nlohmann::json& body, const std::string& clientAddress);
    nlohmann::json UpdateUserTitleDisplayName(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json UpdateAvatarUrl(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json ExecuteCloudScript(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json GetLeaderboard(const nlohmann::json& body);
    nlohmann::json GetLeaderboardAroundPlayer(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json GetTime();

    std::shared_ptr<Store> _store;
    std::string _titleId;
    std::shared_ptr<Clock> _clock;
    RateLimits _limits;
    TicketCache _tickets;
    DefaultNameSource _names;
};

} // namespace backend
