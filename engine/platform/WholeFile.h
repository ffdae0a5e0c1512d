#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside the target, are flushed
// to the disk, the temporary file is renamed over the target and the folder's entry is flushed too, so
// that the new file is still there after a power cut. A full disk, a file-size limit or a missing folder
// leaves the target as it was (no file, or the previous one) and no temporary file. A program killed
// while it writes leaves the old file (or none) and, at most, its temporary file.
//
// This is the program's one way of writing a file that must not be cut short: preferences and the
// profile, pictures, sounds.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::platform {

class WholeFile {
public:
    WholeFile() = delete;

    // Why `file` cannot be written, checked without writing: an empty name, a missing folder, a
    // folder or device in its place. Empty when it looks writable.
    static std::string Problem(const std::filesystem::path& file);
    // Empty when written; otherwise the reason ("No space left on device").
    static std::string Write(const std::filesystem::path& file, std::string_view bytes);
    // The same for a file that must not replace another: an existing `file` is left as it is and the
    // reason is "File exists".
    static std::string WriteNew(const std::filesystem::path& file, std::string_view bytes);
    // The temporary files of `file` are named this, followed by six random characters, in its folder
    // (".prefs.json." for prefs.json): hidden while they are incomplete.
    static std::string TemporaryPrefix(const std::filesystem::path& file);
    // Removes the temporary files a killed writer of `file` left behind, those not changed for
    // `olderThan` (a writer still at work is never older than a moment); returns how many went. The
    // "<name>.tmp-<process id>" files of earlier versions of the game go too.
    static int RemoveLeftovers(const std::filesystem::path& file,
                               std::filesystem::file_time_type::duration olderThan = std::chrono::minutes(1));

private:
    static std::string Write(const std::filesystem::path& file, std::string_view bytes, bool replace);
};

} // namespace engine::platform
