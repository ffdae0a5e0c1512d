#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace engine::platform {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

std::filesystem::path Paths::DefaultDataDir() {
    // Relative values are invalid by the XDG base directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / APP_FOLDER;
    }
    const auto home = HomeDir();
    if (home.empty()) {
        throw std::runtime_error("no user data folder: neither XDG_DATA_HOME nor a home folder is set");
    }
    return home / ".local" / "share" / APP_FOLDER;
}

void Paths::SetDataDir(const std::filesystem::path& directory) {
    Override() = directory.empty() ? directory : std::filesystem::absolute(directory);
    Log::SetFileDirectory(Override());
}

std::filesystem::path Paths::DataDir() {
    return Override().empty() ? DefaultDataDir() : Override();
}

std::filesystem::path Paths::EnsureDataDir() {
    auto dir = DataDir();
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace engine::platform
