/*
 * Works out the user data folder and tests whether a folder can really be written. A folder set
 * through SetDataDir wins; without one, DataDir derives the default from the environment again on
 * each call. RequireWritable checks the folder it is given and leaves the override alone.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::platform {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path HomeDir() {
    // An unset or empty HOME falls through to the user's entry in the password database.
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
    // Made absolute once, so a later change of working directory does not move the data. An empty
    // path stays empty, because DataDir reads that as no override.
    Override() = directory.empty() ? directory : std::filesystem::absolute(directory);
    Log::SetFileDirectory(Override());
}

std::filesystem::path Paths::DataDir() {
    return Override().empty() ? DefaultDataDir() : Override();
}

void Paths::RequireWritable(const std::filesystem::path& directory) {
    auto fail = [&](const std::string& reason) {
        return std::runtime_error(
            fmt::format("the user data folder {} cannot be used: {}", directory.string(), reason));
    };
    std::error_code ec;
    // A failure is not reported yet: if something else occupies the path, stat succeeds and the
    // type check below gives a clearer reason. The code in ec is used only when stat fails too.
    std::filesystem::create_directories(directory, ec);
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0)
        throw fail(ec ? ec.message() : std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        throw fail(S_ISREG(st.st_mode)                          ? "it is a file, not a folder"
                   : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "it is a device, not a folder"
                                                                : "it is not a folder");
    // Permission bits do not answer for root or a read-only disk: a file made and removed does. Its
    // bytes are written and flushed, since a full disk still makes empty files.
    std::string probe = (directory / ".write-test-XXXXXX").string();
    // Replaces the X's inside probe with the name it chose, which unlink needs later.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        throw fail(std::string("cannot make a file in it: ") + std::strerror(errno));
    const std::string bytes(WRITE_PROBE_BYTES, 'x');
    size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes, so the loop continues from what was written. A
        // result of 0 sets no errno and counts as a full disk, which also keeps the loop from
        // spinning.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The errno is saved here because close and unlink below may overwrite it before the message
    // is built.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (error != 0)
        throw fail(std::string("cannot write a file in it: ") + std::strerror(error));
}

std::filesystem::path Paths::EnsureDataDir() {
    auto dir = DataDir();
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace engine::platform
