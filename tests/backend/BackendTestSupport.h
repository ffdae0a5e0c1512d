#pragma once
// What the service's tests share: a small HTTP client for the API, a temporary folder, a
// redis-server of the test's own, and the real program run as a process.
#include <cstdint>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace backend::test {

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The client side of the API, as a game would speak it.
class ApiClient {
public:
    ApiClient(std::string host, int port);

    // POST /Client/<operation>: the whole envelope; {"transport": "..."} when the call never completed.
    nlohmann::json Call(const std::string& operation, const nlohmann::json& body,
                        const std::optional<std::string>& ticket = std::nullopt);
    // The same with a raw body and content type; status is the HTTP status (0 when no reply came).
    struct RawReply {
        int Status = 0;
        std::string Body;
    };
    RawReply Post(const std::string& path, const std::string& body, const std::string& contentType,
                  const std::optional<std::string>& ticket = std::nullopt);
    RawReply Get(const std::string& path);

    // Logs in (creating the account) and returns the ticket and the account id.
    struct Session {
        std::string Ticket;
        std::string PlayFabId;
    };
    Session Login(const std::string& customId, const std::string& titleId = "EDGEWISE");

private:
    httplib::Client _client;
};

// The player's overall ranking score, from the leaderboard around them.
std::int64_t OverallScore(ApiClient& client, const std::string& ticket);

// The full path of a program on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// A free TCP port on the loopback interface at the moment of asking.
int FreePort();

// Why a test that needs a redis-server skips itself when there is none (scripts/test counts that as
// a failure).
inline constexpr const char* NO_REDIS_SERVER =
    "redis-server is not installed: the Redis store is not tested (scripts/setup installs it)";

// A redis-server started for the test on a free port; stopped when destroyed.
class RedisServer {
public:
    // nullptr when redis-server is not installed. `durable`: every write goes to an append-only file
    // in `folder`, so the data outlive a restart.
    static std::unique_ptr<RedisServer> Start(const std::filesystem::path& folder, bool durable = false);
    ~RedisServer();
    int Port() const { return _port; }
    std::string Spec() const { return "redis://127.0.0.1:" + std::to_string(_port); }
    // SIGSTOP freezes it (connections stay open, nothing answers), SIGCONT wakes it.
    void Signal(int signal);
    // Stops it cleanly and starts it again on the same port and folder; returns once it answers.
    void Restart();

private:
    RedisServer() = default;
    void Spawn();
    std::filesystem::path _folder;
    bool _durable = false;
    pid_t _pid = -1;
    int _port = 0;
};

// The integer a command answers on the test's redis-server (PTTL, EXISTS...). Fails the test on an error.
long long RedisCommand(const RedisServer& redis, const std::vector<std::string>& args);
// Sends one command of any answer; false when Redis answers it with an error.
bool RedisRun(const RedisServer& redis, const std::vector<std::string>& args);
// The first column of the first row of `sql` on a SQLite file (read while the service has it open).
long long SqliteNumber(const std::filesystem::path& file, const std::string& sql);

// edgewise-backend run as a user runs it.
class BackendProcess {
public:
    // Starts the program and waits for its start line. Throws std::runtime_error with its error output
    // when it does not start.
    BackendProcess(const std::vector<std::string>& args, const std::filesystem::path& errorLog);
    ~BackendProcess();
    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    const std::string& StartLine() const { return _startLine; }
    // Sends a signal and waits for the exit; returns the wait status.
    int Signal(int signal);
    // Everything the program wrote to standard output until it exited (after Signal).
    const std::string& Output() const { return _output; }

private:
    pid_t _pid = -1;
    int _stdout = -1;
    int _port = 0;
    std::string _startLine;
    std::string _output;
};

std::string BackendProgram();

// A program run to its end, its input closed: its exit code (-1 when a signal ended it) and what it
// wrote. The output goes through files in `folder`.
struct ProgramRun {
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
};
// `unprivileged`: when the test runs as root, the program runs as the user nobody, for whom file
// permissions hold (root writes a read-only file all the same).
ProgramRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& folder,
                      bool unprivileged = false);

} // namespace backend::test
