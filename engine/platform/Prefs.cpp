/*
 * Holds text and integer preferences in memory, backed by one JSON file with a "strings" and an
 * "ints" object. Construction loads the file completely or, when any part is unacceptable, sets it
 * aside and starts empty. Setters and deletions update the maps, mark them dirty and save at once;
 * a failed save keeps the mark, so the next such call or Save tries again. A key lives in at most
 * one of the two maps.
 */
#include "engine/platform/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/TextExcerpt.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine::platform {
namespace {

using nlohmann::json;

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Serializing is the test: dump throws on invalid UTF-8. Setters call this before touching the
// maps, since a bad string stored there would make each later save throw.
void RequireUtf8(std::string_view text, const char* what) {
    try {
        (void)json(std::string(text)).dump();
    } catch (const json::exception&) {
        throw std::invalid_argument(fmt::format("Prefs: the {} is not valid UTF-8", what));
    }
}

// Reads the whole file; an error text when it cannot be read.
std::string ReadFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // Refuses folders, and pipes too, where opening could block. Symbolic links are followed, so a
    // link to a regular file passes.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a regular file";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        error = "read error";
    return text.str();
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

Prefs& Prefs::Default() {
    // One store per file path: after the data folder changes, the next call returns a different
    // store, and going back returns the earlier one with its values in memory. The stores live
    // behind pointers and are not removed, so references handed out stay valid.
    static std::map<std::filesystem::path, std::unique_ptr<Prefs>> stores;
    const auto file = Paths::DataDir() / FILE_NAME;
    auto& store = stores[file];
    if (!store)
        store = std::make_unique<Prefs>(file);
    return *store;
}

void Prefs::Load() {
    // A game killed while it saved leaves its temporary file beside the store; the store itself is whole.
    if (const int removed = WholeFile::RemoveLeftovers(_file); removed > 0)
        Log::Info("Prefs: removed {} unfinished save(s) left beside {} by an earlier run", removed,
                  _file.string());
    std::error_code ec;
    // The link itself is examined, so a dangling symbolic link counts as present and is set aside
    // rather than taken for a missing file. A missing file simply means empty preferences.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, ec)))
        return;

    std::string error;
    const std::string text = ReadFile(_file, error);
    if (!error.empty())
        return SetAside("cannot be read: " + error);

    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Malformed text, or a number no type can hold ("1e999"), which the parser reports apart.
        return SetAside(std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object())
        return SetAside("is not a JSON object");

    // Values are collected in locals and moved to the members only after the whole file has
    // passed, so a file rejected halfway leaves no partial preferences.
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, int, std::less<>> ints;
    for (const auto& [section, values] : doc.items()) {
        if (section != "strings" && section != "ints")
            return SetAside("has an unknown section \"" + section + "\"");
        if (!values.is_object())
            return SetAside("has a section \"" + section + "\" that is not an object");
        for (const auto& [key, value] : values.items()) {
            if (section == "strings") {
                if (!value.is_string())
                    return SetAside("has a non-text value for \"" + key + "\"");
                strings[key] = value.get<std::string>();
            } else {
                if (!value.is_number_integer())
                    return SetAside("has a non-integer value for \"" + key + "\"");
                // The parser stores non-negative integers as unsigned, so each kind is compared in
                // its own type. 3000000000 exceeds 2147483647 and is refused here instead of being
                // changed by the cast below.
                const bool fits =
                    value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                        : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              value.get<std::int64_t>() <= std::numeric_limits<int>::max();
                if (!fits)
                    return SetAside("has an out-of-range integer for \"" + key + "\"");
                ints[key] = static_cast<int>(value.get<std::int64_t>());
            }
        }
    }
    // The setters keep a key in one map only; a file that breaks this rule is rejected as a whole.
    for (const auto& [key, value] : strings) {
        if (ints.count(key))
            return SetAside("holds \"" + key + "\" both as text and as integer");
    }
    _strings = std::move(strings);
    _ints = std::move(ints);
}

void Prefs::SetAside(const std::string& longReason) {
    // A parser quotes what it read, and a key may be any length: the log gets an excerpt.
    const std::string reason = TextExcerpt::Of(longReason);
    auto target = _file;
    target += ".corrupt-" + UtcStamp();
    std::error_code ec;
    // rename would replace an existing target, so a taken name gets a counter: a second file set
    // aside within the same second ends in "-1", the next in "-2". Dangling links count as taken
    // too.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = _file;
        target += fmt::format(".corrupt-{}-{}", UtcStamp(), n);
    }
    if (::rename(_file.c_str(), target.c_str()) != 0) {
        // From here on TryWrite refuses to save, so the file that could not be read is not
        // overwritten. Preferences still work in memory for this store.
        _blocked = true;
        Log::Error("Prefs: {} {}; it could not be moved aside ({}), so it is kept and nothing will be saved",
                   _file.string(), reason, std::strerror(errno));
        return;
    }
    _movedAside = target;
    Log::Error("Prefs: {} {}; moved aside to {}, starting with empty preferences", _file.string(), reason,
               target.string());
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _strings.find(key);
    return it == _strings.end() ? std::string(defaultValue) : it->second;
}

std::vector<std::string> Prefs::StringKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_strings.size());
    for (const auto& entry : _strings)
        keys.push_back(entry.first);
    return keys;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = _ints.find(key);
    return it == _ints.end() ? defaultValue : it->second;
}

bool Prefs::HasKey(std::string_view key) const {
    return _strings.find(key) != _strings.end() || _ints.find(key) != _ints.end();
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    RequireUtf8(key, "key");
    RequireUtf8(value, "text value");
    const auto it = _strings.find(key);
    // An unchanged value still goes through Save: that does nothing when all is written, but
    // retries an earlier save that failed.
    if (it != _strings.end() && it->second == value)
        return Save();
    // Setting a key as text drops an integer of the same name, keeping the key in one map.
    if (auto i = _ints.find(key); i != _ints.end())
        _ints.erase(i);
    _strings.insert_or_assign(std::string(key), std::string(value));
    return Changed();
}

bool Prefs::SetInt(std::string_view key, int value) {
    RequireUtf8(key, "key");
    const auto it = _ints.find(key);
    if (it != _ints.end() && it->second == value)
        return Save();
    if (auto s = _strings.find(key); s != _strings.end())
        _strings.erase(s);
    _ints.insert_or_assign(std::string(key), value);
    return Changed();
}

bool Prefs::DeleteKey(std::string_view key) {
    bool removed = false;
    if (auto s = _strings.find(key); s != _strings.end()) {
        _strings.erase(s);
        removed = true;
    }
    if (auto i = _ints.find(key); i != _ints.end()) {
        _ints.erase(i);
        removed = true;
    }
    // Removing an absent key changes nothing, yet still retries a pending save, so the result
    // tells whether memory and file agree.
    return removed ? Changed() : Save();
}

bool Prefs::DeleteAll() {
    if (_strings.empty() && _ints.empty())
        return Save();
    _strings.clear();
    _ints.clear();
    return Changed();
}

bool Prefs::Changed() {
    _dirty = true;
    return Save();
}

bool Prefs::Save() {
    if (!_dirty)
        return true;
    if (!Write())
        return false;
    // Cleared only after a successful write; clearing it earlier would make the next Save report
    // success without writing.
    _dirty = false;
    return true;
}

bool Prefs::Write() {
    // Empty text means success, and a successful write also clears the previous error.
    _lastWriteError = TryWrite();
    return _lastWriteError.empty();
}

std::string Prefs::TryWrite() {
    if (_blocked) {
        Log::Error("Prefs: not saving over the unreadable {}", _file.string());
        return fmt::format("{} could not be read or moved aside", _file.filename().string());
    }
    // Both sections are written even when empty, using the same two names that Load accepts.
    json doc = {{"strings", json::object()}, {"ints", json::object()}};
    for (const auto& [key, value] : _strings)
        doc["strings"][key] = value;
    for (const auto& [key, value] : _ints)
        doc["ints"][key] = value;
    const std::string text = doc.dump(2) + "\n";

    // A bare file name has no parent path, so the current folder stands in for it.
    const auto dir = _file.parent_path().empty() ? std::filesystem::path(".") : _file.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("Prefs: cannot create the folder {}: {}", dir.string(), ec.message());
        return ec.message();
    }
    if (std::string why = WholeFile::Write(_file, text); !why.empty()) {
        Log::Error("Prefs: cannot save {}: {}", _file.string(), why);
        return why;
    }
    return {};
}

} // namespace engine::platform
