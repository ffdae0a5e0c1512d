/*
 * Sends each log line to the live captures, then stderr, then a rotating file, all under one mutex
 * in a shared state. SetFileDirectory only records the folder; the next line opens the file, after
 * moving an existing one aside. When the file grows past its limit it is closed and opened again
 * by the same route. The helpers that take a LogState expect the caller to hold the mutex.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    // Not recursive: code that runs under it must not call Log::Write, so file problems are
    // reported straight to stderr.
    std::mutex mutex;
    std::vector<Log::Capture*> captures;
    bool stderrEnabled = true;
    std::filesystem::path directory;
    std::filesystem::path filePath;
    std::FILE* file = nullptr;
    bool openFailed = false;       // reported once per directory, not on every line
    bool rotationReported = false; // likewise a log that cannot be moved aside
    std::uintmax_t fileBytes = 0;
};

// Never destroyed: objects torn down at exit may still log.
LogState& State() {
    static auto* state = new LogState;
    return *state;
}

std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part below one second, padded to three digits on output: 7 ms prints as ".007".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

void CloseFile(LogState& s) {
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    // Cleared with the file, so FilePath() is empty whenever no file is open.
    s.filePath.clear();
    s.fileBytes = 0;
}

// Keeps the previous file as ".1" so that one earlier run (or the first half of a long one) survives.
// Answers the reason when the file is there but cannot be moved aside; empty otherwise.
std::string RotateAside(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    auto old = path;
    old += ".1";
    // Replaces any earlier ".1", so just one old file is kept.
    std::filesystem::rename(path, old, ec);
    return ec ? fmt::format("cannot keep the previous log as {}: {}", old.string(), ec.message())
              : std::string();
}

bool OpenFile(LogState& s) {
    const auto path = s.directory / Log::FILE_NAME;
    std::error_code ec;
    // The error is not checked here; if the folder is unusable, the open below fails and reports
    // it.
    std::filesystem::create_directories(s.directory, ec);
    // A log that cannot be moved aside is continued, never overwritten.
    const std::string rotation = RotateAside(path);
    // "w" starts a fresh file once the old one is out of the way, and "a" continues one that could
    // not be moved. The "e" keeps the descriptor from being inherited by programs this process
    // executes.
    s.file = std::fopen(path.c_str(), rotation.empty() ? "we" : "ae");
    if (!s.file) {
        if (!s.openFailed) {
            std::fprintf(stderr, "[Error] Log: cannot open log file %s: %s\n", path.c_str(),
                         std::strerror(errno));
        }
        // Stops further attempts until SetFileDirectory is given a different folder.
        s.openFailed = true;
        return false;
    }
    s.filePath = path;
    // Counts bytes since this open, not the file's size, so a continued log gets another full
    // allowance before the next rotation.
    s.fileBytes = 0;
    if (!rotation.empty() && !s.rotationReported) {
        s.rotationReported = true;
        const std::string line = fmt::format("[Warning] Log: {}; appending to {}\n", rotation, path.string());
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fwrite(line.data(), 1, line.size(), s.file);
    }
    return true;
}

void WriteToFile(LogState& s, LogLevel level, std::string_view message) {
    // With no folder set, or after a failed open, lines still reach stderr and the captures.
    if (s.directory.empty() || s.openFailed)
        return;
    if (!s.file && !OpenFile(s))
        return;
    const std::string line = fmt::format("{} [{}] {}\n", Timestamp(), ToString(level), message);
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size())
        return;
    // Flushed per line, so that what was logged survives a crash of the process.
    std::fflush(s.file);
    s.fileBytes += line.size();
    // Checked after writing, so a line is never split across files and the file may pass the limit
    // by its last line.
    if (s.fileBytes > Log::MAX_FILE_BYTES) {
        CloseFile(s);
        OpenFile(s);
    }
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto* capture : s.captures)
        capture->_entries.push_back({level, std::string(message)});
    if (s.stderrEnabled) {
        const std::string line = fmt::format("[{}] {}\n", ToString(level), message);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    WriteToFile(s, level, message);
}

void Log::SetFileDirectory(const std::filesystem::path& directory) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Setting the same folder again must not close and rotate the open file, nor retry a failed
    // one.
    if (directory == s.directory)
        return;
    CloseFile(s);
    s.directory = directory;
    s.openFailed = false;
    s.rotationReported = false;
}

std::filesystem::path Log::FilePath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.filePath;
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

Log::Capture::Capture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

Log::Capture::~Capture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Once this holds the lock no Write is in progress, and later ones no longer find this
    // capture.
    std::erase(s.captures, this);
}

std::vector<LogEntry> Log::Capture::Entries() const {
    std::lock_guard lock(State().mutex);
    // The copy is made under the lock, as another thread may be appending to the entries.
    return _entries;
}

std::vector<std::string> Log::Capture::Messages(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level)
            out.push_back(e.message);
    return out;
}

// Compares the whole message, unlike ContainsFragment.
bool Log::Capture::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

// An empty fragment matches any message of the level.
bool Log::Capture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

void Log::Capture::Clear() {
    std::lock_guard lock(State().mutex);
    _entries.clear();
}

} // namespace engine
