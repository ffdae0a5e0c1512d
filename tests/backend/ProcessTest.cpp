// edgewise-backend as its users run it: one process per test, signals, crashes, and several
// processes on one Redis.
#include "BackendTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace backend::test {
namespace {

using nlohmann::json;

// The database path depends only on the folder, so a second process started with the same TempDir
// opens what the first one left. The tests that stop or kill the service rely on this.
std::vector<std::string> SqliteArgs(const TempDir& dir, std::vector<std::string> extra = {}) {
    // Scored far faster than matches are played: without the rate limits.
    std::vector<std::string> args = {
        "--listen",  "127.0.0.1:0", "--store",       "sqlite:" + (dir.Path() / "db.sqlite").string(),
        "--threads", "8",           "--rate-limits", "off"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Plays one won match, which adds 15 points to the player's overall score; the score checks in
// this file count in that unit. The reply is returned unchecked, so callers look at its code
// themselves.
json Finish(ApiClient& client, const std::string& ticket) {
    return client.Call("ExecuteCloudScript",
                       {{"FunctionName", "FinishRankingMatch"},
                        {"FunctionParameter", {{"matchResult", 0}, {"watchedAd", false}}},
                        {"GeneratePlayStreamEvent", true}},
                       ticket);
}

TEST(BackendProcess, PrintsItsAddressAndStopsCleanlyOnSigtermAndSigint) {
    // Each signal gets a folder and a process of its own, so nothing carries over from the first
    // stop to the second.
    for (const int signal : {SIGTERM, SIGINT}) {
        TempDir dir;
        BackendProcess backend(SqliteArgs(dir), dir.Path() / "errors.log");
        // The service was asked for port 0, so its start line has to name the port it was really
        // given.
        EXPECT_THAT(backend.StartLine(),
                    ::testing::HasSubstr("listening on 127.0.0.1:" + std::to_string(backend.Port())));
        EXPECT_THAT(backend.StartLine(), ::testing::HasSubstr("sqlite:"));
        EXPECT_THAT(backend.StartLine(), ::testing::HasSubstr("title EDGEWISE"));
        {
            // The inner block ends the client before the signal is sent, so this is the stop of a
            // quiet service. StoppedMidTrafficAnswersEveryCallItTook covers the busy one.
            ApiClient client("127.0.0.1", backend.Port());
            EXPECT_EQ(client.Get("/health").Status, 200);
            const auto session = client.Login("phone-1");
            EXPECT_EQ(Finish(client, session.Ticket)["code"], 200);
        }

        const int status = backend.Signal(signal);
        // A process that died of the signal's default action would not count as exited, so this
        // shows that the service handled the signal. WEXITSTATUS means something only after this
        // check.
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_THAT(backend.Output(), ::testing::HasSubstr("stopped"));
    }
}

TEST(BackendProcess, ChecksTheTitleIdItWasGiven) {
    TempDir dir;
    BackendProcess backend(SqliteArgs(dir, {"--title-id", "TOURNEY"}), dir.Path() / "errors.log");
    ApiClient client("127.0.0.1", backend.Port());
    // Made with Call rather than Login, because the error reply itself is what is checked. The
    // same custom ID then logs in under the right title, which leaves the title as the only reason
    // for the refusal.
    const auto wrong = client.Call("LoginWithCustomID",
                                   {{"TitleId", "EDGEWISE"}, {"CustomId", "x"}, {"CreateAccount", true}});
    EXPECT_EQ(wrong["error"], "InvalidTitleId");
    EXPECT_NO_THROW(client.Login("x", "TOURNEY"));
}

// A service manager's notify socket, as systemd gives a Type=notify unit: each message a datagram.
class NotifySocket {
public:
    explicit NotifySocket(const std::filesystem::path& path) {
        // A datagram socket keeps messages apart, so one recv gives one notification. SOCK_CLOEXEC
        // keeps the descriptor out of the service processes the test starts.
        _fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and one byte is left over, so the path stays terminated. Linux
        // has 108 bytes here, so the path may have at most 107.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (_fd < 0 || bind(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot bind " + path.string());
    }
    // Closing does not remove the socket's file; it goes with the folder it was made in.
    ~NotifySocket() { close(_fd); }
    // The next message, or "" when none comes within 10 s.
    std::string Next() {
        pollfd poller{_fd, POLLIN, 0};
        // A timeout gives 0 and an error a negative number, and both come out as an empty message,
        // which then fails the caller's comparison instead of hanging the test.
        if (poll(&poller, 1, 10'000) <= 0)
            return "";
        char buffer[1024];
        // One recv takes one whole datagram; anything beyond the buffer's 1024 bytes would be
        // dropped, not kept for the next call.
        const auto got = recv(_fd, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
    }

private:
    int _fd = -1;
};

// The host's settings file gives the options; one on the command line wins over its line, and a name
// the service does not know stops it rather than passing unseen. Under systemd it says READY=1 only
// once it listens, and STOPPING=1 on SIGTERM.
TEST(BackendProcess, StartsFromItsSettingsFileAndTellsTheServiceManager) {
    TempDir dir;
    const auto settings = dir.Path() / "edgewise-backend.conf";
    // A complete set of valid settings. The first process starts from it as it is, and the refused
    // cases below add one bad line to it, so the refusal can only be due to that line.
    const std::string written = "# written by the host\n"
                                "listen = \"127.0.0.1:0\"\n"
                                "store = \"sqlite:" +
                                (dir.Path() / "db.sqlite").string() +
                                "\"\n"
                                "title-id = \"TOURNEY\"\n"
                                "rate-limits = \"off\"\n";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before a process reads it.
    std::ofstream(settings) << written;
    {
        // Bound before the service starts, so that its first message finds a receiver. Messages
        // wait in the socket until Next reads them.
        NotifySocket manager(dir.Path() / "notify");
        ::setenv("NOTIFY_SOCKET", (dir.Path() / "notify").c_str(), 1);
        // The child takes its environment when it is started, so NOTIFY_SOCKET is set only around
        // this line. Processes started later in this test program must not inherit it.
        BackendProcess backend({"--config", settings.string()}, dir.Path() / "errors.log");
        ::unsetenv("NOTIFY_SOCKET");
        EXPECT_THAT(backend.StartLine(),
                    ::testing::HasSubstr("sqlite:" + (dir.Path() / "db.sqlite").string()));
        EXPECT_THAT(backend.StartLine(), ::testing::HasSubstr("title TOURNEY"));
        // READY=1 comes with the address in the same message, so both are checked on one read.
        const std::string ready = manager.Next();
        EXPECT_THAT(ready, ::testing::HasSubstr("READY=1"));
        EXPECT_THAT(ready, ::testing::HasSubstr("listening on 127.0.0.1:" + std::to_string(backend.Port())));
        ApiClient client("127.0.0.1", backend.Port());
        EXPECT_NO_THROW(client.Login("x", "TOURNEY"));
        // The service has already exited when its last message is read below; the datagram is
        // still waiting in the manager's socket. The exact comparison also shows that nothing else
        // was sent between READY=1 and STOPPING=1.
        const int status = backend.Signal(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(manager.Next(), "STOPPING=1");
    }
    {
        // The file still says TOURNEY, so OTHER in the start line can only come from the command
        // line.
        BackendProcess backend({"--config", settings.string(), "--title-id", "OTHER"},
                               dir.Path() / "errors.log");
        EXPECT_THAT(backend.StartLine(), ::testing::HasSubstr("title OTHER"));
    }
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"titel-id = \"TOURNEY\"\n", "titel-id"},
        {"threads = 0\n", "threads"},
    };
    for (const auto& [line, message] : refused) {
        // Opening the stream empties the file, so each round has the valid settings and its own
        // bad line, not the bad line of the round before.
        std::ofstream(settings) << written << line;
        try {
            // The constructor throws when the service does not start, with the service's complaint
            // in the exception's text. Reaching the next line means that it started, which is the
            // failure here.
            BackendProcess backend({"--config", settings.string()}, dir.Path() / "errors.log");
            ADD_FAILURE() << "started with " << line;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(message)) << line;
        }
    }
    // A settings file that was asked for by name must exist; the service may not fall back to its
    // defaults without a word.
    try {
        BackendProcess backend({"--config", (dir.Path() / "missing.conf").string()},
                               dir.Path() / "errors.log");
        ADD_FAILURE() << "started without its settings file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("missing.conf"));
    }
}

TEST(BackendProcess, RefusesToStartWithAClearMessage) {
    TempDir dir;
    // Each case pairs the arguments with a part of the expected message. The second argument
    // labels failures below, so a case needs at least two. The SQLite case names a folder that
    // does not exist, and SQLite creates files but not folders.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--store", "mongo://somewhere"}, "unknown store"},
        {{"--store", "redis://127.0.0.1:1"}, "cannot connect"},
        {{"--store", "sqlite:" + (dir.Path() / "missing" / "db.sqlite").string()}, "cannot open"},
        {{"--listen", "no-port-here"}, "HOST:PORT"},
    };
    for (const auto& [args, message] : cases) {
        const auto log = dir.Path() / "errors.log";
        // Removes what the case before logged, so that its message cannot be found again in this
        // one.
        std::filesystem::remove(log);
        try {
            BackendProcess backend(args, log);
            ADD_FAILURE() << "started with " << args[1];
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(message)) << args[1];
        }
    }
}

// Six players sending matches as fast as the answers come, and `signal` sent once every player has had
// answers, with all of them sending: it lands in the middle of the traffic however fast the machine is.
struct Traffic {
    // Sessions and Acknowledged share their index: entry i of both belongs to player i.
    std::vector<ApiClient::Session> Sessions;
    std::vector<int> Acknowledged;
    // The raw wait status, to be taken apart with WIFEXITED or WIFSIGNALED.
    int Status = -1;
};
// The backend is local to this function, so the process is gone before the caller starts another
// one on the same folder. What the caller gets back is each player's ticket and the number of
// matches that player saw confirmed.
Traffic SignalMidTraffic(const TempDir& dir, int signal) {
    constexpr int PLAYERS = 6;
    Traffic traffic;
    // Atomics can be neither copied nor moved, so the vector gets its full size at once. The
    // counts go into plain integers after the threads have been joined.
    std::vector<std::atomic<int>> acknowledged(PLAYERS);
    BackendProcess backend(SqliteArgs(dir), dir.Path() / "errors.log");
    ApiClient setup("127.0.0.1", backend.Port());
    for (int i = 0; i < PLAYERS; ++i)
        traffic.Sessions.push_back(setup.Login("phone-" + std::to_string(i)));

    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int i = 0; i < PLAYERS; ++i)
        senders.emplace_back([&, i, port = backend.Port()] {
            // A client per thread, and each player has one thread that waits for every reply. So a
            // player has at most one call under way, which is what the upper bound in the SIGKILL
            // test rests on.
            ApiClient client("127.0.0.1", port);
            while (!stop) {
                const auto reply = Finish(client, traffic.Sessions[i].Ticket);
                // A reply can have code 200 and still carry an Error in its data, so both are
                // checked. Once the service is gone this is also how a sender ends, and the failed
                // call is not counted.
                if (reply.value("code", 0) != 200 || reply["data"].contains("Error"))
                    return;
                // Counted only with the reply in hand, so the number never runs ahead of what the
                // service confirmed.
                ++acknowledged[i];
            }
        });
    const auto gotGoing = [&] {
        // Three answers for every player, not three on average: a single slow player holds the
        // signal back.
        return std::all_of(acknowledged.begin(), acknowledged.end(), [](const auto& n) { return n >= 3; });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!gotGoing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Read before the signal and reported only after the threads are joined. Without traffic the
    // callers' score checks would prove little.
    const bool going = gotGoing();
    // The senders are still running here. Setting stop first would let the traffic drain, and the
    // signal would find a quiet service.
    traffic.Status = backend.Signal(signal);
    stop = true;
    for (auto& sender : senders)
        sender.join();
    EXPECT_TRUE(going) << "the traffic never got going";
    for (const auto& n : acknowledged)
        traffic.Acknowledged.push_back(n);
    return traffic;
}

// SIGTERM in the middle of the traffic (as systemd stops the service): every call it took is answered
// before it exits, so no player's match counts without its reply, and it exits cleanly.
TEST(BackendProcess, StoppedMidTrafficAnswersEveryCallItTook) {
    TempDir dir;
    const auto traffic = SignalMidTraffic(dir, SIGTERM);
    ASSERT_TRUE(WIFEXITED(traffic.Status));
    EXPECT_EQ(WEXITSTATUS(traffic.Status), 0);
    BackendProcess again(SqliteArgs(dir), dir.Path() / "errors.log");
    ApiClient client("127.0.0.1", again.Port());
    // The equality checks both directions. For 7 confirmed matches the score must be 105: less
    // means that a confirmed match was lost, and more that one counted although its player never
    // got the reply.
    for (std::size_t i = 0; i < traffic.Sessions.size(); ++i)
        EXPECT_EQ(OverallScore(client, traffic.Sessions[i].Ticket), 15 * traffic.Acknowledged[i])
            << "player " << i;
}

TEST(BackendProcess, KilledMidTrafficLosesNoAcknowledgedResult) {
    TempDir dir;
    const auto traffic = SignalMidTraffic(dir, SIGKILL);
    // Makes sure that the process really died of SIGKILL and had not already exited by itself.
    ASSERT_TRUE(WIFSIGNALED(traffic.Status));

    BackendProcess again(SqliteArgs(dir), dir.Path() / "errors.log");
    ApiClient client("127.0.0.1", again.Port());
    int total = 0;
    for (std::size_t i = 0; i < traffic.Sessions.size(); ++i) {
        total += traffic.Acknowledged[i];
        // The tickets are in the store too, so they outlive the process.
        const auto score = OverallScore(client, traffic.Sessions[i].Ticket);
        // Every acknowledged match is there; at most the one in flight when the process died was added
        // without its reply arriving.
        EXPECT_GE(score, 15 * traffic.Acknowledged[i]) << "player " << i;
        // With 7 confirmed matches the score is 105, or 120 if the match under way was stored
        // before its reply could be sent. Anything above that would be a match counted twice.
        EXPECT_LE(score, 15 * (traffic.Acknowledged[i] + 1)) << "player " << i;
    }
    // At least 18 matches for six players, so the bounds above were not met by players who had
    // scored nothing.
    EXPECT_GE(total, 3 * static_cast<int>(traffic.Sessions.size()));
}

// A redis-server of the test's own; the test is skipped when redis-server is not installed.
class OnRedis : public ::testing::Test {
protected:
    // After a skip in SetUp, GoogleTest does not run the test body, so the tests of this fixture
    // can use _redis without checking it.
    void SetUp() override {
        _redis = RedisServer::Start(_dir.Path());
        if (!_redis)
            GTEST_SKIP() << NO_REDIS_SERVER;
    }
    // Every process started with these arguments uses the same Redis, and differs from the others
    // only in its port and its number of threads.
    std::vector<std::string> Args(int threads = 4) const {
        return {"--listen",  "127.0.0.1:0",           "--store",       _redis->Spec(),
                "--threads", std::to_string(threads), "--rate-limits", "off"};
    }
    // edgewise-backend on this Redis, its errors logged to `log` in the test's folder.
    std::unique_ptr<BackendProcess> Start(const std::string& log) {
        return std::make_unique<BackendProcess>(Args(), _dir.Path() / log);
    }
    // Ends in a space, so that a command can be appended directly for std::system.
    std::string Cli() const { return "redis-cli -p " + std::to_string(_redis->Port()) + " "; }

    // Declared before _redis and so destroyed after it: the server's folder is still there while
    // the server stops.
    TempDir _dir;
    std::unique_ptr<RedisServer> _redis;
};

TEST_F(OnRedis, TwoProcessesServeTheSamePlayers) {
    // Held by pointer so that it can be killed and destroyed in mid-test while the second process
    // goes on.
    auto first = std::make_unique<BackendProcess>(Args(8), _dir.Path() / "first.log");
    BackendProcess second(Args(8), _dir.Path() / "second.log");
    ApiClient a("127.0.0.1", first->Port());
    ApiClient b("127.0.0.1", second.Port());

    // A ticket from one works on the other; a result scored on one is read on the other.
    const auto alice = a.Login("phone-alice");
    EXPECT_EQ(b.Call("UpdateUserTitleDisplayName", {{"DisplayName", "Alice"}}, alice.Ticket)["code"], 200);
    // The name was taken through the other process and in other letter case, so the refusal shows
    // that names are compared without regard to case and across processes.
    EXPECT_EQ(a.Call("UpdateUserTitleDisplayName", {{"DisplayName", "ALICE"}},
                     a.Login("phone-bob").Ticket)["error"],
              "NameNotAvailable");
    EXPECT_EQ(b.Login("phone-alice").PlayFabId, alice.PlayFabId);
    int acknowledgedOnFirst = 0;
    // Counts the matches that were confirmed instead of assuming all five. If all are, the one
    // played on the other process below brings the score to 90.
    for (int i = 0; i < 5; ++i)
        acknowledgedOnFirst += Finish(a, alice.Ticket)["code"] == 200;
    EXPECT_EQ(Finish(b, alice.Ticket)["code"], 200);
    EXPECT_EQ(OverallScore(b, alice.Ticket), 15 * (acknowledgedOnFirst + 1));
    EXPECT_EQ(OverallScore(a, alice.Ticket), 15 * (acknowledgedOnFirst + 1));

    // Killing one loses nothing: the other serves the same players, scores and names.
    first->Signal(SIGKILL);
    first.reset();
    EXPECT_EQ(OverallScore(b, alice.Ticket), 15 * (acknowledgedOnFirst + 1));
    const auto board = b.Call("GetLeaderboard", {{"StatisticName", "RankingScore_Daily"}}, alice.Ticket);
    // Bob has logged in but not played a match, so only Alice has a row on the board.
    ASSERT_EQ(board["data"]["Leaderboard"].size(), 1u) << board;
    EXPECT_EQ(board["data"]["Leaderboard"][0]["DisplayName"], "Alice");
    // The surviving process must still accept new results, not just read the old ones.
    EXPECT_EQ(Finish(b, alice.Ticket)["code"], 200);
}

TEST_F(OnRedis, EveryCallStillWorksAfterRedisForgotTheScripts) {
    const auto backend = Start("backend.log");
    ApiClient client("127.0.0.1", backend->Port());
    const auto alice = client.Login("phone-alice");
    // Scores once before the flush, so the service has already used its script when Redis forgets
    // it.
    ASSERT_EQ(Finish(client, alice.Ticket)["code"], 200);

    // Scripts go by their SHA-1; a restarted or flushed Redis knows none of them.
    const auto flush = Cli() + "SCRIPT FLUSH >/dev/null";
    // Asserted, because if the flush failed the calls after it would show nothing.
    ASSERT_EQ(std::system(flush.c_str()), 0);
    EXPECT_EQ(Finish(client, alice.Ticket)["code"], 200);
    // Two matches make 30. A repeated attempt after the missing script that scored the match twice
    // would give 45.
    EXPECT_EQ(OverallScore(client, alice.Ticket), 30);
    // Flushed again before each kind of call, because the call before it may have loaded scripts
    // anew.
    ASSERT_EQ(std::system(flush.c_str()), 0);
    EXPECT_EQ(client.Call("UpdateUserTitleDisplayName", {{"DisplayName", "Alice"}}, alice.Ticket)["code"],
              200);
    ASSERT_EQ(std::system(flush.c_str()), 0);
    const auto board =
        client.Call("GetLeaderboard",
                    {{"StatisticName", "RankingScore"}, {"ProfileConstraints", {{"ShowDisplayName", true}}}},
                    alice.Ticket);
    ASSERT_EQ(board["data"]["Leaderboard"].size(), 1u) << board;
    EXPECT_EQ(board["data"]["Leaderboard"][0]["Profile"]["DisplayName"], "Alice");
}

TEST_F(OnRedis, DataFromBeforeTheProfileHashesShowsItsNamesAndAvatars) {
    // An account with a name and an avatar and 15 points, written as the earlier layout kept them:
    // only in the account's own hash.
    for (const std::string command :
         {"HSET ew:acct:00000000000000AA cid phone-old created 1 last 1 name Oldtimer namekey oldtimer "
          "avatar "
          "token:Moon",
          "SET ew:cid:phone-old 00000000000000AA", "SET ew:name:oldtimer 00000000000000AA",
          "ZADD ew:lb:RankingScore/0 68719476735 00000000000000AA"})
        ASSERT_EQ(std::system((Cli() + command + " >/dev/null").c_str()), 0) << command;

    // Started only after the old data is in place, so the service meets it as it would after an
    // upgrade.
    const auto backend = Start("backend.log");
    ApiClient client("127.0.0.1", backend->Port());
    const auto old = client.Login("phone-old");
    // The login must find the account written above through its custom ID. A newly created account
    // would have another ID and an empty profile.
    EXPECT_EQ(old.PlayFabId, "00000000000000AA");
    // Name and avatar are shown only on request, so both are asked for here.
    const json profiles = {{"ShowDisplayName", true}, {"ShowAvatarUrl", true}};
    const auto board = client.Call(
        "GetLeaderboard", {{"StatisticName", "RankingScore"}, {"ProfileConstraints", profiles}}, old.Ticket);
    ASSERT_EQ(board["data"]["Leaderboard"].size(), 1u) << board;
    const auto& row = board["data"]["Leaderboard"][0];
    EXPECT_EQ(row["StatValue"], 15);
    EXPECT_EQ(row["Profile"]["DisplayName"], "Oldtimer");
    EXPECT_EQ(row["Profile"]["AvatarUrl"], "token:Moon");
    // The page around a player is a separate operation from the top of the board, so the old
    // avatar is checked there as well.
    const auto around =
        client.Call("GetLeaderboardAroundPlayer",
                    {{"StatisticName", "RankingScore"}, {"ProfileConstraints", profiles}}, old.Ticket);
    EXPECT_EQ(around["data"]["Leaderboard"][0]["Profile"]["AvatarUrl"], "token:Moon") << around;
}

TEST_F(OnRedis, PeriodBoardsExpireAPeriodAfterTheirEndAndTheOverallBoardNever) {
    const auto backend = Start("backend.log");
    ApiClient client("127.0.0.1", backend->Port());
    const auto alice = client.Login("phone-alice");
    const auto bob = client.Login("phone-bob");
    // Alice plays before and after Bob, so every board is written several times. The expiry must
    // still be right after later writes, not only after the one that created the key.
    for (const auto* ticket : {&alice.Ticket, &alice.Ticket, &bob.Ticket, &alice.Ticket})
        ASSERT_EQ(Finish(client, *ticket)["code"], 200);

    // Milliseconds left on every board key, from redis-cli.
    const auto ttls =
        RunProgram({FindProgram("redis-cli"), "-p", std::to_string(_redis->Port()), "--no-raw", "EVAL",
                    "local out = {} for _, k in ipairs(redis.call('KEYS', 'ew:lb:*')) do "
                    "out[#out + 1] = k .. ' ' .. redis.call('PTTL', k) end return out",
                    "0"},
                   _dir.Path());
    ASSERT_EQ(ttls.ExitCode, 0) << ttls.Errors;
    std::map<std::string, std::int64_t> left;
    std::istringstream lines(ttls.Output);
    // With --no-raw each line looks like 1) "ew:lb:RankingScore/0 -1". The text from the quote to
    // the slash is the board without its period, here ew:lb:RankingScore, and stoll reads the
    // number after the last space and stops at the closing quote.
    for (std::string line; std::getline(lines, line);) {
        const auto quote = line.find('"');
        const auto space = line.rfind(' ');
        ASSERT_NE(quote, std::string::npos) << line;
        left[line.substr(quote + 1, line.find('/', quote) - quote - 1)] = std::stoll(line.substr(space + 1));
    }
    // One entry for the overall board and one each for the daily, weekly and monthly boards.
    ASSERT_EQ(left.size(), 4u) << ttls.Output;
    // PTTL gives -1 for a key that has no expiry.
    EXPECT_EQ(left["ew:lb:RankingScore"], -1) << "the overall board never expires";
    // 86,400,000 ms. The LL keeps the products in 64 bits: 62 days are 5,356,800,000 ms, too many
    // for 32.
    constexpr std::int64_t DAY = 24LL * 3600 * 1000;
    // A board lives to the end of its period and one period more, so at its very start two periods
    // are left: two days, two weeks, or two months of at most 31 days.
    for (const auto& [board, most] :
         std::map<std::string, std::int64_t>{{"ew:lb:RankingScore_Daily", 2 * DAY},
                                             {"ew:lb:RankingScore_Weekly", 14 * DAY},
                                             {"ew:lb:RankingScore_Monthly", 62 * DAY}}) {
        // Fails for a board that never expires, whose value is -1, and also for a missing one,
        // because the lookup then inserts 0.
        EXPECT_GT(left[board], 0) << board;
        EXPECT_LE(left[board], most) << board;
    }
}

TEST_F(OnRedis, MatchesScoredAtOnceAreEachAddedOnce) {
    // Matches scored at the same moment by several connections each count exactly once, on every board.
    const auto backend = Start("backend.log");
    // 16 threads with 25 matches each play 400 matches, 100 for each of the four players. The
    // split is even because THREADS is a multiple of PLAYERS; keep it so when changing these
    // numbers, or the expected scores below are wrong.
    constexpr int PLAYERS = 4, THREADS = 16, MATCHES = 25;
    std::vector<ApiClient::Session> sessions;
    {
        ApiClient client("127.0.0.1", backend->Port());
        for (int p = 0; p < PLAYERS; ++p)
            sessions.push_back(client.Login("phone-" + std::to_string(p)));
    }
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // One client per thread gives 16 clients at once, against the four threads the service
            // is started with.
            ApiClient client("127.0.0.1", backend->Port());
            // The thread number shifts the starting player, so at any step four threads aim at the
            // same player and their updates compete for one score.
            for (int m = 0; m < MATCHES; ++m)
                failed += Finish(client, sessions[(t + m) % PLAYERS].Ticket)["code"] != 200;
        });
    for (auto& thread : threads)
        thread.join();
    // The exact scores below hold only if every match was accepted, so one failure ends the test
    // here.
    ASSERT_EQ(failed, 0);
    ApiClient client("127.0.0.1", backend->Port());
    for (const auto* board :
         {"RankingScore", "RankingScore_Daily", "RankingScore_Weekly", "RankingScore_Monthly"}) {
        const auto page = client.Call("GetLeaderboard", {{"StatisticName", board}}, sessions[0].Ticket);
        ASSERT_EQ(page["data"]["Leaderboard"].size(), std::size_t{PLAYERS}) << page;
        // Each player must have exactly 1500 points. A lost update would leave less and a repeated
        // one more, and since each board is checked, a match that reached only some of them shows
        // too.
        for (const auto& row : page["data"]["Leaderboard"])
            EXPECT_EQ(row["StatValue"], 15 * THREADS * MATCHES / PLAYERS) << board << " " << row;
    }
}

} // namespace
} // namespace backend::test
