#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <cstdio>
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
    temporary = (FolderOf(file) / (WholeFile::TemporaryPrefix(file) + "XXXXXX")).string();
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// Flushes the folder's entries (the rename) to the disk; the file is already whole under its name, so a
// failure here is not one of the write.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the finished temporary file in the place of `file`: over it, or only where there is none.
int Place(const std::string& temporary, const std::filesystem::path& file, bool replace) {
    if (replace)
        return ::rename(temporary.c_str(), file.c_str());
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a second name fails just as surely where the file exists.
    if (::link(temporary.c_str(), file.c_str()) != 0)
        return -1;
    ::unlink(temporary.c_str());
    return 0;
}

// Gives the finished temporary file the usual permissions, flushes it to the disk and puts it in the
// place of `file`; removes it on any failure. Closes `fd`.
std::string Finish(int fd, const std::string& temporary, const std::filesystem::path& file, bool replace) {
    // mkstemp makes the file private; a picture or a sound is as readable as any other file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int error = 0;
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && Place(temporary, file, replace) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    SyncFolder(FolderOf(file));
    return {};
}

} // namespace

std::string WholeFile::TemporaryPrefix(const std::filesystem::path& file) {
    std::string prefix = ".";
    prefix.append(file.filename().string()).append(".");
    return prefix;
}

int WholeFile::RemoveLeftovers(const std::filesystem::path& file,
                               std::filesystem::file_time_type::duration olderThan) {
    const std::string prefix = TemporaryPrefix(file);
    const std::string legacyPrefix = file.filename().string() + ".tmp-";
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(file), ec)) {
        const std::string name = entry.path().filename().string();
        // Exactly the names MakeTemporary gives: the prefix and six characters of mkstemp.
        const bool ours = name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
        // Earlier versions wrote "<name>.tmp-<process id>".
        const bool legacy = name.size() > legacyPrefix.size() && name.starts_with(legacyPrefix) &&
                            name.find_first_not_of("0123456789", legacyPrefix.size()) == std::string::npos;
        if (!ours && !legacy)
            continue;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError))
            continue;
        const auto changed = entry.last_write_time(entryError);
        if (entryError || now - changed < olderThan)
            continue;
        if (std::filesystem::remove(entry.path(), entryError))
            ++removed;
    }
    return removed;
}

std::string WholeFile::Write(const std::filesystem::path& file, std::string_view bytes) {
    return Write(file, bytes, true);
}

std::string WholeFile::WriteNew(const std::filesystem::path& file, std::string_view bytes) {
    return Write(file, bytes, false);
}

std::string WholeFile::Write(const std::filesystem::path& file, std::string_view bytes, bool replace) {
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
    return Finish(fd, temporary, file, replace);
}

} // namespace engine::platform
