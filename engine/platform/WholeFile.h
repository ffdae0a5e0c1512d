#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside the target, are flushed
// to the disk, and the temporary file is renamed over the target. A full disk, a file-size limit or a
// missing folder leaves the target as it was (no file, or the previous one) and no temporary file.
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
};

} // namespace engine::platform
