/*
 * Appends one JSON object per call to the service's event file, under the key "initialize" or
 * "designEvent".
 */
#include "game/services/GameAnalytics.h"

#include "engine/core/Log.h"

namespace game {

void GameAnalytics::Initialize(const std::string& gameKey, const std::string& secretKey) {
    _hasSecretKey = !secretKey.empty();
    nlohmann::ordered_json keys;
    keys["gameKey"] = gameKey;
    nlohmann::ordered_json line;
    line["initialize"] = std::move(keys);
    // Initialised means that this line was appended: a failed Append leaves the flag false, and a
    // repeated call sets it anew.
    _initialized = _file.Append(line);
    engine::Log::Info("[Analytics] GameAnalytics initialised (game key '{}', {})", gameKey,
                      _hasSecretKey ? "secret key set" : "no secret key");
}

void GameAnalytics::NewDesignEvent(const std::string& eventId) {
    nlohmann::ordered_json line;
    line["designEvent"] = eventId;
    _file.Append(line);
}

} // namespace game
