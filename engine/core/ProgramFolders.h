#pragma once
// The folders the game ships with (assets/, config/), found at run time from where the running program
// is, so that a build tree and an installed copy both start without being told where their files are:
// - an installed game: <prefix>/bin/edgewise finds <prefix>/share/edgewise/<name>;
// - a program in a build tree: the build writes the file `edgewise-source-tree` beside its programs,
//   naming the source tree it was built from, and <source tree>/<name> is used.
// The program's --assets flag (and tests) set the assets folder outright. Header-only and standard C++
// only, so the platform-free rules library finds its data the same way without linking the engine.
// Main thread only.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class ProgramFolders {
public:
    // Below an install prefix, where `cmake --install` puts the shipped folders.
    static constexpr std::string_view INSTALLED_SHARE = "share/edgewise";
    // Beside a build tree's programs: one line, the source tree's absolute path.
    static constexpr std::string_view SOURCE_TREE_FILE = "edgewise-source-tree";

    ProgramFolders() = delete;

    // The folder of the running program; empty when it cannot be told.
    static std::filesystem::path ProgramDir() {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : exe.parent_path();
    }

    // The shipped folder `name` for a program in `programDir`: installed first, then the build's
    // source tree. None when neither is a folder.
    static std::optional<std::filesystem::path> Find(std::string_view name,
                                                     const std::filesystem::path& programDir = ProgramDir()) {
        if (programDir.empty())
            return std::nullopt;
        std::error_code ec;
        const auto installed = programDir.parent_path() / INSTALLED_SHARE / name;
        if (std::filesystem::is_directory(installed, ec))
            return installed.lexically_normal();
        std::ifstream marker(programDir / SOURCE_TREE_FILE);
        std::string source;
        if (marker && std::getline(marker, source) && !source.empty()) {
            const auto inSource = std::filesystem::path(source) / name;
            if (std::filesystem::is_directory(inSource, ec))
                return inSource.lexically_normal();
        }
        return std::nullopt;
    }

    // The assets folder: the one set, else the one found beside the program, else ./assets.
    static std::filesystem::path Assets() {
        if (!AssetsOverride().empty())
            return AssetsOverride();
        static const std::filesystem::path found = [] {
            if (auto dir = Find("assets"))
                return *dir;
            std::error_code ec;
            return std::filesystem::absolute("assets", ec);
        }();
        return found;
    }
    // Uses `dir` (made absolute) as the assets folder; an empty path returns to the one found.
    static void SetAssets(const std::filesystem::path& dir) {
        AssetsOverride() = dir.empty() ? dir : std::filesystem::absolute(dir);
    }

private:
    static std::filesystem::path& AssetsOverride() {
        static std::filesystem::path dir;
        return dir;
    }
};

} // namespace engine
