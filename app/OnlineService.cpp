/*
 * Settles which address the online client uses and owns the embedded service when there is one.
 * Every branch of the constructor fills _baseUrl first, and the client's static settings are
 * written once at the end, so construct this object before the client sends requests.
 */
#include "app/OnlineService.h"

#include "app/GameServiceClock.h"
#include "backend/EmbeddedBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/online/PlayFabClientAPI.h"

namespace game {

using engine::Log;

namespace {
// No service ever answers on port 0: every request fails at once, and the game says it is offline.
constexpr const char* NOWHERE = "http://127.0.0.1:0";
} // namespace

OnlineService::OnlineService(const Config& config, std::optional<std::uint64_t> seed) {
    const std::string& url = config.Get("backend_url");
    const std::string& titleId = config.Get("backend_title_id");
    if (url == EMBEDDED) {
        // The try covers preparing the data folder as well as starting the service, so a failure
        // of either ends in the offline address instead of leaving the constructor.
        try {
            const std::filesystem::path database = engine::platform::Paths::EnsureDataDir() / DATABASE_FILE;
            _embedded = std::make_unique<backend::EmbeddedBackend>(
                backend::EmbeddedBackend::Options{.DatabasePath = database.string(),
                                                  .TitleId = titleId,
                                                  .Threads = 2,
                                                  .ServiceClock = std::make_shared<GameServiceClock>(),
                                                  .Log = [](const std::string& line) { Log::Info(line); },
                                                  .NameSeed = seed});
            _baseUrl = _embedded->BaseUrl();
            Log::Info("online: the embedded service answers at " + _baseUrl + ", database " +
                      database.string());
        } catch (const std::exception& e) {
            Log::Error(std::string("online: the embedded service could not start: ") + e.what() +
                       "; the game stays offline");
            // When creating the service throws, _embedded stays null, so IsEmbedded() answers
            // false even though the setting asked for the embedded service.
            _baseUrl = NOWHERE;
        }
    } else if (url == OFFLINE) {
        _baseUrl = NOWHERE;
        Log::Info("online: backend_url is offline; the game stays offline");
    } else {
        _baseUrl = url;
    }
    // The client gets the same title id that was given to the embedded service, so both sides
    // agree on it.
    PlayFabClientAPI::SetBaseUrl(_baseUrl);
    PlayFabClientAPI::SetTitleId(titleId);
}

// Defined here because unique_ptr needs the complete EmbeddedBackend to delete it, and the header
// only declares that class.
OnlineService::~OnlineService() = default;

} // namespace game
