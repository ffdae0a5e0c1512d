#pragma once
// Per-build settings: read from config/edgewise.json, each value overridable on the command line.
// The program installs the settings it started with as the current ones; managers read them from there.
#include <map>
#include <string>
#include <vector>

namespace game {

class Config {
public:
    // Every setting the game reads, with its default.
    static const std::vector<std::pair<std::string, std::string>>& Defaults();

    Config();
    // Reads a settings file over the defaults. Unknown keys and non-text values are errors, so a typo
    // never silently falls back to a default. Throws std::runtime_error naming the file and key.
    void LoadFile(const std::string& path);
    // `key=value` from the command line.
    void Set(const std::string& key, const std::string& value);
    // Checks the values the game relies on (the store's salt and password are 16 ASCII characters).
    void Validate() const;

    const std::string& Get(const std::string& key) const;
    // A switch: "true" or "false"; anything else throws std::runtime_error naming the key.
    bool GetBool(const std::string& key) const;
    // The connectivity probe: the configured address, or the backend's health address.
    std::string ConnectivityProbeUrl(const std::string& backendBaseUrl) const;

    // Settings whose values never go to the log.
    static bool IsSecret(const std::string& key);

    // The settings of this run: the defaults until the program (or a test) installs its own.
    static const Config& Current();
    static void SetCurrent(Config config);

private:
    std::map<std::string, std::string> _values;
};

} // namespace game
