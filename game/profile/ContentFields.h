#pragma once
// What the content loaders (token presets, the daily reward table) read from their JSON files alike.
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace game::ContentFields {

// IDs name picture files and are stored in the profile: letters, digits and underscores, at most 64.
inline bool IsValidId(const std::string& id) {
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The member `key` of `data`, or `fallback` when it is missing or null; std::invalid_argument naming the
// key when it has another type.
template <class T> T Field(const nlohmann::json& data, const char* key, T fallback) {
    const auto it = data.find(key);
    if (it == data.end() || it->is_null())
        return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("\"") + key + "\" has the wrong type");
    }
}

} // namespace game::ContentFields
