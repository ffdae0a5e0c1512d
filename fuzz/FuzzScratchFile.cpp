/*
 * Makes a uniquely named temporary folder, replaces the one file in it on each write and removes
 * the folder on destruction.
 */
#include "fuzz/FuzzScratchFile.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzz {

FuzzScratchFile::FuzzScratchFile(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "edgewise-fuzz-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so afterwards the string holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("FuzzScratchFile: cannot make a folder in " + pattern);
    _folder = pattern;
    _file = _folder / name;
    // The name may contain folders, which fopen would not create.
    std::filesystem::create_directories(_file.parent_path());
}

FuzzScratchFile::~FuzzScratchFile() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
}

const std::filesystem::path& FuzzScratchFile::Write(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_file.parent_path(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::FILE* out = std::fopen(_file.c_str(), "wb");
    if (!out)
        throw std::runtime_error("FuzzScratchFile: cannot write " + _file.string());
    // Empty input skips fwrite and leaves an empty file.
    const bool whole = size == 0 || std::fwrite(data, 1, size, out) == size;
    // fclose comes first so the file is closed even after a short write; it also flushes, so a
    // full disk may show only here.
    if (std::fclose(out) != 0 || !whole)
        throw std::runtime_error("FuzzScratchFile: cannot write " + _file.string());
    return _file;
}

} // namespace fuzz
