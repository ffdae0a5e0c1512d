#pragma once
// The user data folder: preferences, logs and the embedded backend's database live there.
//
// By default $XDG_DATA_HOME/edgewise, or ~/.local/share/edgewise when that is unset or not absolute;
// --data-dir overrides it through SetDataDir. The folder is created when first needed.
#include <filesystem>

namespace engine::platform {

class Paths {
public:
    static constexpr const char* APP_FOLDER = "edgewise";

    Paths() = delete;

    // The default folder from the environment. Fails with std::runtime_error when neither
    // XDG_DATA_HOME nor a home folder is known.
    static std::filesystem::path DefaultDataDir();
    // Uses `directory` (made absolute) from now on and sends the log file there. The program calls it
    // once at start, with --data-dir or DefaultDataDir(). An empty path returns to the default folder
    // and stops the log file (what tests want once they are done with a temporary folder).
    static void SetDataDir(const std::filesystem::path& directory);
    // The folder in use: the one set, otherwise the default.
    static std::filesystem::path DataDir();
    // DataDir(), created if missing. Fails with std::filesystem::filesystem_error when it cannot be made.
    static std::filesystem::path EnsureDataDir();
    // Creates `directory` if missing and proves a file of WRITE_PROBE_BYTES can be written and flushed
    // in it (then removed); fails with std::runtime_error naming the folder and the system's reason (a
    // regular file or a device in the way, no permission, a read-only or full disk, a file-size limit).
    static void RequireWritable(const std::filesystem::path& directory);
    // About what a profile save takes.
    static constexpr size_t WRITE_PROBE_BYTES = 4096;
};

} // namespace engine::platform
