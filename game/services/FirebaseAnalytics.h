#pragma once
// The Firebase analytics service, as the game uses it: log an event with a name and optional typed
// parameters (a 64-bit integer or a text each). It writes what it would send to
// "analytics-firebase.jsonl":
//
//   {"logEvent":"PlayWithBot"}
//   {"logEvent":"WinInPvEMode","parameters":[{"name":"difficulty_level","string":"Easy"}]}
//   {"logEvent":"Score","parameters":[{"name":"points","int64":15}]}
#include "game/services/AnalyticsEventFile.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace game {

class FirebaseAnalytics {
public:
    static constexpr const char* FILE_NAME = "analytics-firebase.jsonl";

    struct Parameter {
        Parameter(std::string parameterName, std::int64_t number)
            : name(std::move(parameterName)), value(number) {}
        Parameter(std::string parameterName, std::string text)
            : name(std::move(parameterName)), value(std::move(text)) {}

        std::string name;
        std::variant<std::int64_t, std::string> value;

        bool operator==(const Parameter&) const = default;
    };

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    AnalyticsEventFile& File() { return _file; }

private:
    AnalyticsEventFile _file{FILE_NAME};
};

} // namespace game
