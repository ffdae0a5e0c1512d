#pragma once
// The platform log: information, warnings and errors, written to stderr and to a log file in the user
// data folder. Game code logs fixed messages that tests compare exactly, so a test can record every
// line with its level through Log::Capture.
//
// Thread-safe: the embedded backend logs from its own threads.
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;

    bool operator==(const LogEntry&) const = default;
};

class Log {
public:
    // The log file's name inside its folder; the previous run's file is kept beside it with ".1".
    static constexpr const char* FILE_NAME = "edgewise.log";
    // A file that grows past this is moved to ".1" and started afresh.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

    Log() = delete;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Formatting forms; at least one argument, so a plain message with braces is never parsed.
    template <class A0, class... A> static void Info(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A> static void Warning(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }
    template <class A0, class... A> static void Error(fmt::format_string<A0, A...> f, A0&& a0, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A0>(a0), std::forward<A>(a)...));
    }

    // Sends later lines also to FILE_NAME in `directory`, opened at the next line (the folder is
    // created then). An empty path stops file output. The user data folder sets this (Paths::SetDataDir).
    static void SetFileDirectory(const std::filesystem::path& directory);
    // The file lines currently go to; empty before SetFileDirectory or when it could not be opened.
    static std::filesystem::path FilePath();
    // Lines still go to the file and the captures when stderr is turned off.
    static void SetStderrEnabled(bool enabled);

    // Records every line logged while it lives, from any thread. Captures may nest; each sees all lines.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<LogEntry> Entries() const;
        // Messages of one level, in order.
        std::vector<std::string> Messages(LogLevel level) const;
        bool Contains(LogLevel level, std::string_view message) const;
        // True when some message of that level contains `fragment`.
        bool ContainsFragment(LogLevel level, std::string_view fragment) const;
        void Clear();

    private:
        friend class Log;
        std::vector<LogEntry> _entries; // guarded by the log's mutex
    };
};

} // namespace engine
