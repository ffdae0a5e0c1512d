#pragma once
// A file in a private temporary folder that a fuzz target rewrites with each input, for the readers
// the game hands a path rather than bytes (the settings file, the preferences file, a script, assets
// under their folder). The folder goes when the program ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

class FuzzScratchFile {
public:
    // `name` is the file's path inside the folder ("LevelsData/Level.json").
    explicit FuzzScratchFile(const char* name);
    ~FuzzScratchFile();
    FuzzScratchFile(const FuzzScratchFile&) = delete;
    FuzzScratchFile& operator=(const FuzzScratchFile&) = delete;

    // Empties the file's own folder (whatever the last reader set aside there) and writes the input as
    // the file.
    const std::filesystem::path& Write(const std::uint8_t* data, std::size_t size);
    const std::filesystem::path& Folder() const { return _folder; }
    const std::filesystem::path& Path() const { return _file; }

private:
    std::filesystem::path _folder;
    std::filesystem::path _file;
};

} // namespace fuzz
