#pragma once
// The key-value preferences store: texts and integers under text keys.
//
// One JSON file, {"strings": {...}, "ints": {...}}, replaced atomically on every change (WholeFile: a
// temporary file in the same folder is written, flushed to disk and renamed over the old one), so a
// crash never leaves half a file. A missing file is an empty store. A file that cannot be read or parsed is
// reported with Log::Error and moved aside to "<name>.corrupt-<UTC time>"; it is never overwritten.
// A failed write is logged and answered false; the value stays in memory and the next change or
// Save() tries again.
//
// A key holds either a text or an integer: setting one kind replaces the other. Main thread only.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

class Prefs {
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    // Loads `file` at once.
    explicit Prefs(std::filesystem::path file);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The store of the user data folder (Paths::DataDir() / FILE_NAME). Changing the data folder
    // switches to that folder's store; references to earlier stores stay valid.
    static Prefs& Default();

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Keys and texts must be valid UTF-8 (std::invalid_argument otherwise). True once on disk.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // The keys that hold texts, in byte order.
    std::vector<std::string> StringKeys() const;
    // True when the key is gone from the file (also when it was never there).
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Writes what an earlier failed write left in memory; true when the file holds every value.
    bool Save();

    const std::filesystem::path& FilePath() const { return _file; }
    // Where an unreadable file was moved when the store loaded; empty when nothing was moved.
    const std::filesystem::path& MovedAsidePath() const { return _movedAside; }
    // Unsaved changes are waiting (after a failed write).
    bool HasUnsavedChanges() const { return _dirty; }
    // Why the last write failed ("No space left on device"); empty once a write has succeeded.
    const std::string& LastWriteError() const { return _lastWriteError; }

private:
    void Load();
    void SetAside(const std::string& longReason);
    bool Changed();
    bool Write();
    // Empty when written; otherwise why not.
    std::string TryWrite();

    std::filesystem::path _file;
    std::filesystem::path _movedAside;
    std::map<std::string, std::string, std::less<>> _strings;
    std::map<std::string, int, std::less<>> _ints;
    bool _dirty = false;
    std::string _lastWriteError;
    // An unreadable file could not be moved aside: it is kept and the store never writes over it.
    bool _blocked = false;
};

} // namespace engine::platform
