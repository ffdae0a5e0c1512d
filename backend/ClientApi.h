#pragma once
// The operations of the client API, without the HTTP around them: a request body in, the envelope's
// `data` out, or an ApiError. Every operation but login runs for the account of its session ticket.
#include "backend/Clock.h"
#include "backend/Store.h"
#include "backend/TicketCache.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace backend {

class ClientApi {
public:
    static constexpr int DEFAULT_RESULTS = 10;
    static constexpr int MAX_RESULTS = 100;
    static constexpr std::size_t MAX_ID_LENGTH = 100;
    static constexpr std::size_t MAX_URL_LENGTH = 1024;

    ClientApi(std::shared_ptr<Store> store, std::string titleId, std::shared_ptr<Clock> clock);

    // `ticket` is the X-Authorization header, when there was one.
    nlohmann::json Handle(const std::string& operation, const std::optional<std::string>& ticket,
                          const nlohmann::json& body);

    Store& GetStore() { return *_store; }
    const Clock& GetClock() const { return *_clock; }

private:
    std::string Authenticate(const std::optional<std::string>& ticket);

    nlohmann::json LoginWithCustomID(const nlohmann::json& body);
    nlohmann::json UpdateUserTitleDisplayName(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json UpdateAvatarUrl(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json ExecuteCloudScript(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json GetLeaderboard(const nlohmann::json& body);
    nlohmann::json GetLeaderboardAroundPlayer(const std::string& playFabId, const nlohmann::json& body);
    nlohmann::json GetTime();

    std::shared_ptr<Store> _store;
    std::string _titleId;
    std::shared_ptr<Clock> _clock;
    TicketCache _tickets;
};

} // namespace backend
