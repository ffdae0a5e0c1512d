/*
 * Holds the settings as text in a map that the constructor fills from Defaults. LoadFile and Set
 * then overwrite entries but refuse keys the map lacks, so the defaults table also decides which
 * settings exist. Values get their meaning late: Validate checks formats on request, and GetBool
 * interprets a switch each time it is read. A finished Config is handed to SetCurrent, after which
 * Current gives read-only access to it.
 */
#include "game/core/Config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace game {

// A new setting must be added here first, or LoadFile, Set and Get will reject its key.
const std::vector<std::pair<std::string, std::string>>& Config::Defaults() {
    static const std::vector<std::pair<std::string, std::string>> defaults = {
        {"backend_url", "embedded"},
        {"backend_title_id", "EDGEWISE"},
        {"connectivity_probe_url", ""},
        {"store_page_url", "https://play.google.com/store/apps/details?id=com.edgewise.game"},
        {"ads_app_id", ""},
        {"analytics_facebook_app_id", ""},
        {"analytics_gameanalytics_game_key", ""},
        {"analytics_gameanalytics_secret_key", ""},
        {"analytics_test_mode", "false"},
        {"analytics_facebook_enabled", "true"},
        {"analytics_firebase_enabled", "true"},
        {"analytics_gameanalytics_enabled", "true"},
        {"encrypted_store_password", ""},
        {"encrypted_store_salt", ""},
        // The guided first match for a new profile; the game's settings file turns it on, so scenes
        // built without that file (tests) open on the menu.
        {"tutorial_on_first_start", "false"},
    };
    return defaults;
}

Config::Config() {
    for (const auto& [k, v] : Defaults())
        _values[k] = v;
}

// Entries are stored as they are read, so values accepted before a failing key stay in this object
// after the exception.
void Config::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read settings file " + path);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("settings file " + path + " is not valid JSON: " + e.what());
    }
    if (!j.is_object())
        throw std::runtime_error("settings file " + path + " must hold a JSON object");
    for (const auto& [key, value] : j.items()) {
        if (!_values.count(key))
            throw std::runtime_error("settings file " + path + ": unknown setting '" + key + "'");
        // Switches must be quoted too: the JSON value true is refused, while "true" is accepted.
        if (!value.is_string())
            throw std::runtime_error("settings file " + path + ": setting '" + key + "' must be a text");
        _values[key] = value.get<std::string>();
    }
}

void Config::Set(const std::string& key, const std::string& value) {
    if (!_values.count(key))
        throw std::runtime_error("unknown setting '" + key + "'");
    _values[key] = value;
}

void Config::Validate() const {
    for (const char* key : {"encrypted_store_password", "encrypted_store_salt"}) {
        const std::string& v = Get(key);
        bool ascii = true;
        // Accepts 0x20 to 0x7E, which leaves out control characters. Reading each byte as unsigned
        // keeps those from 0x80 up from turning negative.
        for (unsigned char c : v)
            ascii = ascii && c >= 0x20 && c < 0x7f;
        if (v.size() != 16 || !ascii)
            throw std::runtime_error(std::string("setting '") + key + "' must be 16 ASCII characters");
    }
    // GetBool is called only for its exception; the result is dropped.
    for (const char* key : {"analytics_test_mode", "analytics_facebook_enabled", "analytics_firebase_enabled",
                            "analytics_gameanalytics_enabled"})
        GetBool(key);
    if (Get("backend_url").empty())
        throw std::runtime_error("setting 'backend_url' must not be empty");
}

// An unknown key throws std::out_of_range, which a handler for the std::runtime_error used
// elsewhere in this class does not catch. The reference points into the map, so a later Set on the
// same key changes the text it shows.
const std::string& Config::Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        throw std::out_of_range("unknown setting '" + key + "'");
    return it->second;
}

// The match is exact and case-sensitive: "True" or "1" throws.
bool Config::GetBool(const std::string& key) const {
    const std::string& v = Get(key);
    if (v == "true")
        return true;
    if (v == "false")
        return false;
    throw std::runtime_error("setting '" + key + "' must be true or false, not '" + v + "'");
}

std::string Config::ConnectivityProbeUrl(const std::string& backendBaseUrl) const {
    const std::string& configured = Get("connectivity_probe_url");
    if (!configured.empty())
        return configured;
    std::string base = backendBaseUrl;
    // Trailing slashes are removed first, so a base ending in "//" still gets a single slash
    // before "health".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/health";
}

// Matches on parts of the key's name, so a new confidential setting is recognised only if its key
// contains one of these words in lower case.
bool Config::IsSecret(const std::string& key) {
    return key.find("password") != std::string::npos || key.find("salt") != std::string::npos ||
           key.find("secret") != std::string::npos;
}

namespace {
// Built from the defaults on first use, so Current works before SetCurrent has been called.
Config& CurrentConfig() {
    static Config current;
    return current;
}
} // namespace

const Config& Config::Current() {
    return CurrentConfig();
}

// Replaces the contents of the shared object, so references obtained earlier through
// Current().Get() must not be used afterwards. There is no lock, so the call must not overlap with
// reads on other threads.
void Config::SetCurrent(Config config) {
    CurrentConfig() = std::move(config);
}

} // namespace game
