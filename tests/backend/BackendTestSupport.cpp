/*
 * Runs the real programs that the backend tests need, a Redis server and the backend itself, and
 * gives the tests ways to talk to them and to look into their stores. Child processes are started
 * through one Spawn helper, and the object that owns a process kills and reaps it in its
 * destructor. Setup that fails throws std::runtime_error with the program's own log where there is
 * one. A request that gets no answer is returned as a value instead, so a test can check for an
 * unreachable server.
 */
#include "BackendTestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace backend::test {

TempDir::TempDir() {
    // The process ID and a random number together keep test processes that run at the same time in
    // separate folders.
    std::random_device random;
    _path = std::filesystem::temp_directory_path() /
            ("edgewise-backend-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // The overload with an error code is used because a destructor must not throw; a folder that
    // cannot be removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

ApiClient::ApiClient(std::string host, int port) : _client(std::move(host), port) {
    _client.set_tcp_nodelay(true);
    _client.set_keep_alive(true);
    _client.set_connection_timeout(std::chrono::seconds(2));
    _client.set_read_timeout(std::chrono::seconds(10));
}

// An empty reply, whose Status is 0, means that no HTTP answer came at all; Call relies on this to
// tell a lost connection from an error sent by the server.
ApiClient::RawReply ApiClient::Post(const std::string& path, const std::string& body,
                                    const std::string& contentType,
                                    const std::optional<std::string>& ticket) {
    httplib::Headers headers;
    if (ticket)
        headers.emplace("X-Authorization", *ticket);
    auto result = _client.Post(path.c_str(), headers, body, contentType.c_str());
    if (!result)
        return {};
    return {result->status, result->body};
}

ApiClient::RawReply ApiClient::Get(const std::string& path) {
    auto result = _client.Get(path.c_str());
    if (!result)
        return {};
    return {result->status, result->body};
}

nlohmann::json ApiClient::Call(const std::string& operation, const nlohmann::json& body,
                               const std::optional<std::string>& ticket) {
    const auto reply = Post("/Client/" + operation, body.dump(), "application/json; charset=utf-8", ticket);
    if (reply.Status == 0)
        return {{"transport", "no reply"}};
    // With exceptions turned off, the parser returns a discarded value for bad JSON, which becomes
    // a "transport" entry that shows the raw body.
    auto envelope = nlohmann::json::parse(reply.Body, nullptr, false);
    if (envelope.is_discarded())
        return {{"transport", "not JSON: " + reply.Body}};
    // Puts the HTTP status beside the fields of the body, so a test can check both in one object.
    // The body must be a JSON object, because a string key on an array or a number throws.
    envelope["httpStatus"] = reply.Status;
    return envelope;
}

ApiClient::Session ApiClient::Login(const std::string& customId, const std::string& titleId) {
    const auto reply =
        Call("LoginWithCustomID", {{"TitleId", titleId}, {"CustomId", customId}, {"CreateAccount", true}});
    // A reply made up by Call for a transport failure has no code, so the default 0 makes it fail
    // here as well.
    if (reply.value("code", 0) != 200)
        throw std::runtime_error("login failed: " + reply.dump());
    return {reply["data"]["SessionTicket"], reply["data"]["PlayFabId"]};
}

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick an unused port, and getsockname then tells which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/usr/sbin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        // The first executable match in PATH order wins, as in a shell. An empty result means that
        // the program is not installed.
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

namespace {

constexpr uid_t NOBODY = 65534;

// Starts a program and returns its process ID without waiting. The first argument must be a path
// to the file, because execv does not search PATH. A negative stdoutFd discards the output, and
// errors are appended to the log.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, const std::filesystem::path& errorLog,
            bool unprivileged = false) {
    // The argument array is built before the fork, because allocating memory in the child of a
    // multithreaded process can deadlock. It only points into args.
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(stdoutFd >= 0 ? stdoutFd : null, 1);
        dup2(err >= 0 ? err : null, 2);
        // The group is dropped first, since a process that has given up root may no longer change
        // its group. Without root there is nothing to drop, and the program runs as the current
        // user. The child leaves with _exit, which skips the exit handlers and buffered output
        // copied from the test.
        if (unprivileged && geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// Returns null when redis-server is not installed, so the caller can tell that from a server that
// fails to start, which throws.
std::unique_ptr<RedisServer> RedisServer::Start(const std::filesystem::path& folder, bool durable) {
    if (FindProgram("redis-server").empty())
        return nullptr;
    // The object is owned before the process starts, so if Spawn throws, the destructor still
    // kills and reaps the child.
    std::unique_ptr<RedisServer> server(new RedisServer());
    server->_folder = folder;
    server->_durable = durable;
    server->_port = FreePort();
    server->Spawn();
    return server;
}

void RedisServer::Spawn() {
    // Snapshots are off, so only the append-only file can keep data. With durable set, every write
    // is synced to it before it is acknowledged, and it survives Restart because the folder stays
    // the same.
    _pid = backend::test::Spawn({FindProgram("redis-server"), "--port", std::to_string(_port), "--bind",
                                 "127.0.0.1", "--save", "", "--appendonly", _durable ? "yes" : "no",
                                 "--appendfsync", "always", "--daemonize", "no", "--dir", _folder.string()},
                                -1, _folder / "redis.log");
    // Ready when it answers.
    for (int attempt = 0; attempt < 500; ++attempt) {
        // Each of the 500 attempts uses a new socket, as one whose connect failed cannot be relied
        // on again. With 10 ms between attempts, that allows about 5 seconds.
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(_port));
        const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Connected is not ready: while it loads its data, Redis answers every command with LOADING.
        constexpr char PING[] = "PING\r\n";
        // The zeroed buffer and a read of at most 15 bytes leave a terminating zero, so the answer
        // can be read as a string.
        char answer[16] = {};
        const bool ready = up && write(fd, PING, sizeof PING - 1) == sizeof PING - 1 &&
                           read(fd, answer, sizeof answer - 1) > 0 &&
                           std::string(answer).rfind("+PONG", 0) == 0;
        close(fd);
        if (ready)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("redis-server did not start: " + ReadAll(_folder / "redis.log"));
}

// Only sends the signal and does not wait, so the server can also be paused with SIGSTOP and
// continued later.
void RedisServer::Signal(int signal) {
    kill(_pid, signal);
}

void RedisServer::Restart() {
    // A stopped process does not act on SIGTERM until it is continued, so SIGCONT goes first. The
    // wait then makes sure the old server has left the port and the folder before the new one
    // takes them over.
    kill(_pid, SIGCONT);
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    Spawn();
}

RedisServer::~RedisServer() {
    // The check matters because kill with 0 or -1 would signal a whole group of processes. SIGKILL
    // also ends a server that is paused.
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
}

namespace {
// One command on a connection of its own, its arguments sent as they are (binary-safe).
redisReply* SendArgv(const RedisServer& redis, const std::vector<std::string>& args) {
    redisContext* context = redisConnect("127.0.0.1", redis.Port());
    if (!context || context->err) {
        // The text is copied before the context that holds it is freed.
        const std::string message = context ? context->errstr : "out of memory";
        redisFree(context);
        throw std::runtime_error("cannot reach the test's redis-server: " + message);
    }
    // The lengths are passed separately, so an argument may contain zero bytes or spaces.
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    // The reply is null when the connection fails during the command; otherwise the caller owns it
    // and must free it.
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data()));
    redisFree(context);
    return reply;
}
} // namespace

long long RedisCommand(const RedisServer& redis, const std::vector<std::string>& args) {
    auto* reply = SendArgv(redis, args);
    const bool integer = reply && reply->type == REDIS_REPLY_INTEGER;
    // The number is taken out before the reply is freed, and the throw comes after that, so no
    // path leaks the reply.
    const long long value = integer ? reply->integer : 0;
    freeReplyObject(reply);
    if (!integer)
        throw std::runtime_error("redis answered " + args.at(0) + " with something else than a number");
    return value;
}

bool RedisRun(const RedisServer& redis, const std::vector<std::string>& args) {
    auto* reply = SendArgv(redis, args);
    // Any reply but an error counts as success, including a nil for a key that does not exist.
    const bool ok = reply && reply->type != REDIS_REPLY_ERROR;
    freeReplyObject(reply);
    return ok;
}

long long SqliteNumber(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // Read-only mode keeps the check from creating a missing database; such a file is an error
    // instead.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. SQLite may hand
        // back a connection even when opening fails, so it is closed here too.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("sqlite: " + message);
    }
    const bool row = sqlite3_step(stmt) == SQLITE_ROW;
    const long long value = row ? sqlite3_column_int64(stmt, 0) : 0;
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection with
    // open statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!row)
        throw std::runtime_error("sqlite: no row for " + sql);
    return value;
}

std::string BackendProgram() {
    return EDGEWISE_BACKEND;
}

ProgramRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& folder,
                      bool unprivileged) {
    const auto outputFile = folder / "program.out";
    const auto errorFile = folder / "program.err";
    // Spawn appends to the error log, so the old one is removed to keep an earlier run's messages
    // out. The output file is truncated when it is opened.
    std::filesystem::remove(errorFile);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0)
        throw std::runtime_error("cannot write " + outputFile.string());
    // Output goes to files and not to a pipe, so a program that prints a lot cannot block while
    // the test waits for it to end.
    const pid_t pid = Spawn(args, output, errorFile, unprivileged);
    close(output);
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramRun run;
    // -1 stands for a program ended by a signal, which has no exit code.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Output = ReadAll(outputFile);
    run.Errors = ReadAll(errorFile);
    return run;
}

BackendProcess::BackendProcess(const std::vector<std::string>& args, const std::filesystem::path& errorLog) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argv = {BackendProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    _pid = Spawn(argv, pipeFds[1], errorLog);
    // The parent must give up its copy of the write end, or reading would never report the end of
    // output after the backend exits.
    close(pipeFds[1]);
    _stdout = pipeFds[0];
    // The start line names the bound address: "... listening on HOST:PORT, ...".
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_output.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd poller{_stdout, POLLIN, 0};
        // The short wait of 100 ms returns control to the loop, so the deadline is noticed even if
        // the backend prints nothing.
        if (poll(&poller, 1, 100) <= 0)
            continue;
        char buffer[512];
        const auto got = read(_stdout, buffer, sizeof buffer);
        // End of output before a full line means that the backend has closed it, so waiting longer
        // is pointless.
        if (got <= 0)
            break;
        _output.append(buffer, static_cast<std::size_t>(got));
    }
    const auto newline = _output.find('\n');
    const auto marker = _output.find("listening on ");
    if (newline == std::string::npos || marker == std::string::npos) {
        // The destructor does not run when the constructor throws, so the child is killed and
        // reaped here. Signal also collects the remaining output, which then appears in the
        // message.
        Signal(SIGKILL);
        throw std::runtime_error("edgewise-backend did not start: " + _output + ReadAll(errorLog));
    }
    _startLine = _output.substr(0, newline);
    const auto colon = _startLine.find(':', marker);
    _port = std::stoi(_startLine.substr(colon + 1));
}

BackendProcess::~BackendProcess() {
    if (_pid > 0)
        Signal(SIGKILL);
    if (_stdout >= 0)
        close(_stdout);
}

// Waits until the process has ended, so the signal must be one that makes it exit. Returns the raw
// wait status, or -1 if the process was already reaped.
int BackendProcess::Signal(int signal) {
    if (_pid <= 0)
        return -1;
    kill(_pid, signal);
    int status = 0;
    waitpid(_pid, &status, 0);
    // Marks the process as gone, so neither a second call nor the destructor signals an ID that
    // the system may have given to another process.
    _pid = -1;
    char buffer[512];
    // What the backend wrote before it ended is still in the pipe, so it is read up to the end and
    // added to the output.
    for (ssize_t got; (got = read(_stdout, buffer, sizeof buffer)) > 0;)
        _output.append(buffer, static_cast<std::size_t>(got));
    return status;
}

// Asks for a single row around the player who owns the ticket, so the first row is taken as that
// player's own score.
std::int64_t OverallScore(ApiClient& client, const std::string& ticket) {
    const auto reply = client.Call("GetLeaderboardAroundPlayer",
                                   {{"StatisticName", "RankingScore"}, {"MaxResultsCount", 1}}, ticket);
    EXPECT_EQ(reply.value("code", 0), 200) << reply;
    return reply["data"]["Leaderboard"][0]["StatValue"];
}

} // namespace backend::test
