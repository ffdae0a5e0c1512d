#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::platform {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

const char* KindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "a device";
    if (S_ISFIFO(st.st_mode))
        return "a pipe";
    if (S_ISSOCK(st.st_mode))
        return "a socket";
    return "not a regular file";
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

std::string WholeFile::Problem(const std::filesystem::path& file) {
    if (file.empty())
        return "the file name is empty";
    if (!file.has_filename())
        return "the name ends in a folder separator";
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fmt::format("it is {}, not a file", KindOf(st));
    const auto folder = FolderOf(file);
    if (::stat(folder.c_str(), &st) != 0)
        return fmt::format("the folder {}: {}", folder.string(), Reason(errno));
    if (!S_ISDIR(st.st_mode))
        return fmt::format("{} is {}, not a folder", folder.string(), KindOf(st));
    return {};
}

namespace {

// Makes the temporary file beside `file`: a dot name in the same folder, so the rename cannot cross
// file systems and the file stays hidden while it is incomplete. -1 with errno on failure.
int MakeTemporary(const std::filesystem::path& file, std::string& temporary) {
    std::string name = ".";
    name.append(file.filename().string()).append(".XXXXXX");
    temporary = (FolderOf(file) / name).string();
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// Gives the finished temporary file the usual permissions, flushes it to the disk and renames it over
// `file`; removes it on any failure. Closes `fd`.
std::string Finish(int fd, const std::string& temporary, const std::filesystem::path& file) {
    // mkstemp makes the file private; a picture or a sound is as readable as any other file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int error = 0;
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    return {};
}

} // namespace

std::string WholeFile::Write(const std::filesystem::path& file, std::string_view bytes) {
    if (std::string problem = Problem(file); !problem.empty())
        return problem;
    std::string temporary;
    const int fd = MakeTemporary(file, temporary);
    if (fd < 0)
        return fmt::format("cannot create a file in {}: {}", FolderOf(file).string(), Reason(errno));
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temporary.c_str());
            return Reason(error);
        }
        done += static_cast<size_t>(n);
    }
    return Finish(fd, temporary, file);
}

} // namespace engine::platform
