/*
 * Builds one JSON object per call and appends it to the service's file, with keys in the order
 * they are set. Only Init sets the ready flag; the logging methods write without asking for it.
 */
#include "game/services/FacebookAppEvents.h"

#include "engine/core/Log.h"

namespace game {

void FacebookAppEvents::Init(std::function<void()> onInitComplete) {
    _initialized = _file.IsWritable();
    if (_initialized)
        engine::Log::Info("[Analytics] Facebook app events ready (application ID '{}')", _appId);
    // Called after the flag is set, so the callback can read the outcome.
    if (onInitComplete)
        onInitComplete();
}

void FacebookAppEvents::ActivateApp() {
    nlohmann::ordered_json line;
    line["activateApp"] = true;
    _file.Append(line);
}

void FacebookAppEvents::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                    const AnalyticsEventData* parameters) {
    nlohmann::ordered_json line;
    line["logAppEvent"] = logEvent;
    if (valueToSum)
        line["valueToSum"] = *valueToSum;
    if (parameters) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // The init-capture is there because C++17 lambdas cannot capture a structured binding.
        for (const auto& [name, value] : *parameters)
            std::visit([&params, &name = name](const auto& v) { params[name] = v; }, value);
        line["parameters"] = std::move(params);
    }
    _file.Append(line);
}

} // namespace game
