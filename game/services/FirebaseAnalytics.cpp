/*
 * Writes an event as one JSON line, its parameters as an array of objects whose second key tells
 * the value's type: 7 goes under "int64", the text "07" under "string".
 */
#include "game/services/FirebaseAnalytics.h"

namespace game {

void FirebaseAnalytics::LogEvent(const std::string& name) {
    nlohmann::ordered_json line;
    line["logEvent"] = name;
    _file.Append(line);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Made an array explicitly, so an empty list is written as [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Parameter& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        if (const auto* number = std::get_if<std::int64_t>(&p.value))
            entry["int64"] = *number;
        else
            entry["string"] = std::get<std::string>(p.value);
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["logEvent"] = name;
    line["parameters"] = std::move(list);
    _file.Append(line);
}

} // namespace game
