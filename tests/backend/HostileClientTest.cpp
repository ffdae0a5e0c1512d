// edgewise-backend against clients that break the protocol, send too much, send too slowly or never
// finish: every one of them is answered or cut off, and the others are still served.
#include "BackendTestSupport.h"
#include "RawConnection.h"
#include "ServiceFixture.h"

#include <algorithm>
#include <atomic>
#include <fmt/format.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace backend::test {
namespace {

using nlohmann::json;

// Long enough for any answer on a loaded machine; the service's own deadlines are a few seconds.
constexpr double ANSWER_SECONDS = 5;

// Each test calls Start in its own body, so it can add flags for the service. The test parameter
// names the store: "redis" gets a Redis server of the test's own, and the other value a SQLite
// file in the temporary folder.
class HostileClients : public ::testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP returns from this helper only, not from the test that called it, so each test
    // checks IsSkipped() right after Start. Without that check the test would go on with no
    // _backend.
    void Start(std::vector<std::string> extra = {}) {
        std::string store = "sqlite:" + (_dir.Path() / "db.sqlite").string();
        if (GetParam() == "redis") {
            _redis = RedisServer::Start(_dir.Path());
            if (!_redis)
                GTEST_SKIP() << NO_REDIS_SERVER;
            store = _redis->Spec();
        }
        std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--store", store, "--threads", "8"};
        // The extra flags come after the defaults, as with --max-connections-per-address in the
        // test of one address.
        args.insert(args.end(), extra.begin(), extra.end());
        _backend = std::make_unique<BackendProcess>(args, _dir.Path() / "errors.log");
    }
    int Port() const { return _backend->Port(); }

    // /health from a client of its own, within the liveness deadline.
    int Health(const std::string& source = "") {
        // A new connection per call, so the answer shows that the service still accepts clients
        // and not just that an old connection lives on. The source is the address the client
        // connects from.
        RawConnection client(Port(), source);
        client.Send("GET /health HTTP/1.1\r\nHost: edgewise\r\n\r\n");
        return StatusOf(client.ReadAnswer(ANSWER_SECONDS));
    }

    // Kilobytes of the service's memory: "VmRSS" now, "VmHWM" the most it ever held.
    long MemoryKb(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(_backend->Pid()) + "/status");
        std::string line;
        // The colon makes the match exact for the field name. From a line such as "VmHWM:    20480
        // kB", atol skips the blanks, stops at the unit and gives 20480.
        while (std::getline(status, line))
            if (line.rfind(field + ":", 0) == 0)
                return std::atol(line.c_str() + field.size() + 1);
        // The caller has to rule out -1 before it does sums with the result.
        return -1;
    }

    // Members are destroyed in reverse order: the service first, then its Redis, then the folder
    // that holds the files of both.
    TempDir _dir;
    std::unique_ptr<RedisServer> _redis;
    std::unique_ptr<BackendProcess> _backend;
};

std::string Post(const std::string& operation, const std::string& body,
                 const std::string& extraHeaders = "") {
    // Content-Length is taken from the body, so it is right by construction; cases with a wrong or
    // missing length write their request by hand. Each extra header must end in its own CRLF,
    // because the blank line that ends the headers follows directly.
    return fmt::format("POST /Client/{} HTTP/1.1\r\nHost: edgewise\r\nContent-Type: application/json\r\n"
                       "Content-Length: {}\r\n{}\r\n{}",
                       operation, body.size(), extraHeaders, body);
}

std::string Chunked(const std::string& operation, const std::string& body, std::size_t chunk,
                    const std::string& extraHeaders = "") {
    std::string request = fmt::format("POST /Client/{} HTTP/1.1\r\nHost: edgewise\r\nContent-Type: "
                                      "application/json\r\nTransfer-Encoding: chunked\r\n{}\r\n",
                                      operation, extraHeaders);
    // Each chunk is its size in hexadecimal, then its bytes. A body of 70,010 bytes in chunks of
    // 4096 becomes 17 chunks marked 1000 and a last one of 378 bytes marked 17a. An empty body
    // leaves only the closing zero chunk.
    for (std::size_t at = 0; at < body.size(); at += chunk) {
        const auto piece = body.substr(at, chunk);
        request += fmt::format("{:x}\r\n{}\r\n", piece.size(), piece);
    }
    return request + "0\r\n\r\n";
}

// FunctionParameter nested `depth` arrays deep inside the call's object.
std::string NestedCall(std::size_t depth) {
    // The call's own object is a level too, so depth 31 makes 32 levels and depth 32 makes 33. The
    // text around the brackets takes 58 bytes: depth 32,000 gives 64,058 bytes, which is still
    // within the size limit and must fail for its nesting.
    return R"({"FunctionName":"GetDefaultUsername","FunctionParameter":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

TEST_P(HostileClients, MalformedRequestsGetTheirStatusAndTheErrorEnvelope) {
    Start();
    if (IsSkipped())
        return;
    const auto ticket = ApiClient("127.0.0.1", Port()).Login("phone-1").Ticket;
    // A complete header line with its CRLF, as Post and Chunked expect of their extra headers.
    const std::string auth = "X-Authorization: " + ticket + "\r\n";
    // 70,010 bytes with the JSON around the padding: valid JSON, so only its size can be the
    // reason for a refusal.
    const std::string over = "{\"pad\":\"" + std::string(70'000, 'x') + "\"}";
    // Allow is compared for every case, so its empty default is a check as well: only the 405
    // answers may name methods. HalfClose ends the sending side after the request and still reads
    // the answer.
    struct Case {
        std::string Name;
        std::string Request;
        int Status;
        std::string Allow = "";
        bool HalfClose = false;
    };
    // The declared length of 419430400 is 400 MiB with no byte of body behind it, so that 413 has
    // to come from the header alone. The nesting cases sit on both sides of the bound, 32 levels
    // accepted and 33 refused.
    const std::vector<Case> cases = {
        {"GET on an operation", "GET /Client/GetTime HTTP/1.1\r\nHost: e\r\n\r\n", 405, "POST"},
        {"PUT on an operation", "PUT /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Length: 2\r\n\r\n{}", 405,
         "POST"},
        {"DELETE on an operation", "DELETE /Client/LoginWithCustomID HTTP/1.1\r\nHost: e\r\n\r\n", 405,
         "POST"},
        {"POST on /health", "POST /health HTTP/1.1\r\nHost: e\r\nContent-Length: 0\r\n\r\n", 405,
         "GET, HEAD"},
        {"an unknown path", Post("../etc/passwd", "{}"), 404},
        {"two lengths",
         "POST /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
         "Content-Length: 40\r\n\r\n{}",
         400},
        {"a length and chunks",
         "POST /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Type: application/json\r\nContent-Length: 7\r\n"
         "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         400},
        {"an encoding other than chunks",
         "POST /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Type: application/json\r\n"
         "Transfer-Encoding: gzip\r\n\r\n",
         501},
        {"no length at all",
         "POST /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Type: application/json\r\n\r\n", 411},
        {"a declared length over the limit, body never sent",
         "POST /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Type: application/json\r\n"
         "Content-Length: 419430400\r\n\r\n",
         413},
        {"a body over the limit", Post("GetTime", over, auth), 413},
        {"chunks over the limit", Chunked("GetTime", over, 4096), 413},
        {"the deepest nesting a body may have", Post("ExecuteCloudScript", NestedCall(31), auth), 200},
        {"one level deeper", Post("ExecuteCloudScript", NestedCall(32), auth), 400},
        {"nested as deep as the size limit lets it", Post("ExecuteCloudScript", NestedCall(32'000), auth),
         400},
        {"nested a million deep, in chunks", Chunked("ExecuteCloudScript", NestedCall(1'000'000), 65'536),
         413},
        {"chunks within the limit", Chunked("GetTime", "{}", 1, auth), 200},
        {"a request and then the end of sending", Post("GetTime", "{}", auth), 200, "", true},
    };
    for (const auto& c : cases) {
        // A connection per case, so that bytes left over from one malformed request are not read
        // as the start of the next.
        RawConnection client(Port());
        // The result of Send is not checked: the service may answer and close before it has taken
        // the whole of an oversized body. The answer decides.
        client.Send(c.Request);
        if (c.HalfClose)
            client.CloseSending();
        const auto answer = client.ReadAnswer(ANSWER_SECONDS);
        ASSERT_EQ(StatusOf(answer), c.Status) << c.Name << ":\n" << answer.substr(0, 400);
        EXPECT_EQ(HeaderOf(answer, "Allow"), c.Allow) << c.Name;
        // With exceptions off, a body that is not JSON gives a discarded value. That is no object,
        // so the next check fails with the case's name instead of an exception ending the test.
        const auto envelope = json::parse(BodyOf(answer), nullptr, false);
        ASSERT_TRUE(envelope.is_object()) << c.Name << ":\n" << answer.substr(0, 400);
        EXPECT_EQ(envelope["code"], c.Status) << c.Name;
        if (c.Status != 200) {
            EXPECT_TRUE(envelope["error"].is_string()) << c.Name;
            EXPECT_TRUE(envelope["errorCode"].is_number_integer()) << c.Name;
            EXPECT_TRUE(envelope["errorMessage"].is_string()) << c.Name;
        }
    }
    // Half-closing clients at once: the end of their requests reaches the service while their calls run.
    std::atomic<int> answered{0};
    std::vector<std::thread> halfClosers;
    for (int t = 0; t < 8; ++t)
        halfClosers.emplace_back([&] {
            // Ending the sending side uses up the connection, so each of the 20 requests needs a
            // new one. The threads only count; the total of 160 is checked after they are joined.
            for (int i = 0; i < 20; ++i) {
                RawConnection client(Port());
                client.Send(Post("GetTime", "{}", auth));
                client.CloseSending();
                if (StatusOf(client.ReadAnswer(ANSWER_SECONDS)) == 200)
                    ++answered;
            }
        });
    for (auto& thread : halfClosers)
        thread.join();
    EXPECT_EQ(answered, 8 * 20) << "half-closing clients lost their answers";
    EXPECT_EQ(Health(), 200) << "the service did not survive the requests";
}

TEST_P(HostileClients, SlowAndIdleClientsLeaveTheServiceToTheOthersAndAreCutOff) {
    Start();
    if (IsSkipped())
        return;
    // Each attacker from an address of its own, so that no per-address limit is what keeps them out.
    const auto address = [](int i) { return fmt::format("127.0.{}.{}", 1 + i / 200, 1 + i % 200); };
    std::vector<std::unique_ptr<RawConnection>> slow, idle;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(Port(), address(i)));
        ASSERT_TRUE(slow.back()->Connected());
        // No blank line follows, so the request stays unfinished. There are 64 of these against
        // the 8 threads Start asks for: if each one held a thread, the health checks below would
        // go unanswered.
        slow.back()->Send("POST /Client/GetTime HTTP/1.1\r\nHost: e\r\n");
    }
    for (int i = 0; i < 80; ++i) {
        idle.push_back(std::make_unique<RawConnection>(Port(), address(64 + i)));
        ASSERT_TRUE(idle.back()->Connected());
    }
    // While the slow ones keep sending a header line now and then, others are served.
    ApiClient player("127.0.0.1", Port());
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 64; ++i)
            slow[i]->Send(fmt::format("X-Slow-{}: still here\r\n", round));
        EXPECT_EQ(Health(), 200) << "round " << round;
        EXPECT_EQ(player.Call("GetTime", json::object(),
                              player.Login("phone-" + std::to_string(round)).Ticket)["code"],
                  200)
            << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    // Headers have a deadline however steadily they trickle in, and idle connections are let go. (A
    // generous wait: the deadlines are a few seconds.)
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Remembers which connections were seen closed, so they are neither written to nor polled
    // again.
    std::vector<bool> cut(slow.size(), false);
    while (std::count(cut.begin(), cut.end(), true) < static_cast<long>(cut.size()) &&
           std::chrono::steady_clock::now() < giveUp) {
        // Either sign counts as cut off, because a write can still succeed just after the other
        // side has closed.
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (!cut[i] && (!slow[i]->Send("X-More: yes\r\n") || slow[i]->ClosedByService(0)))
                cut[i] = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(std::count(cut.begin(), cut.end(), true), static_cast<long>(cut.size()))
        << "slow clients were never cut off";
    for (auto& connection : idle)
        EXPECT_TRUE(connection->ClosedByService(20)) << "an idle connection was kept";
}

TEST_P(HostileClients, OneAddressCannotTakeEveryConnection) {
    Start({"--max-connections-per-address", "16"});
    if (IsSkipped())
        return;
    // The connections are kept in the vector so that all 24 are open at once; with a limit of 16,
    // eight must be refused.
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 24; ++i)
        crowd.push_back(std::make_unique<RawConnection>(Port(), "127.0.9.9"));
    int refused = 0;
    // The 16 accepted connections each use up their 0.2 s, about 3.2 s in all. That has to stay
    // below the service's idle deadline, or accepted ones would be counted as refused.
    for (auto& connection : crowd)
        if (connection->ClosedByService(0.2))
            ++refused;
    EXPECT_EQ(refused, 8);
    EXPECT_EQ(Health("127.0.9.10"), 200);
    crowd.clear();
    // The service learns of the closes a moment later.
    int again = 0;
    for (int attempt = 0; attempt < 50 && again != 200; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        again = Health("127.0.9.9");
    }
    EXPECT_EQ(again, 200) << "the address is not served again once its connections are gone";
}

TEST_P(HostileClients, AHugeChunkedBodyIsRefusedAtTheLimitWithoutTheMemoryToHoldIt) {
    Start();
    if (IsSkipped())
        return;
    const long before = MemoryKb("VmRSS");
    // A failed reading of -1 would make the comparison with the peak meaningless.
    ASSERT_GT(before, 0);
    RawConnection client(Port());
    client.Send("POST /Client/GetTime HTTP/1.1\r\nHost: e\r\nContent-Type: application/json\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
    // Only opening brackets, so the body is also ever deeper nesting and never complete JSON.
    const std::string piece = fmt::format("{:x}\r\n{}\r\n", 65'536, std::string(65'536, '['));
    constexpr std::size_t BODY = 400u << 20;
    std::size_t sent = 0;
    // Looks for an early answer before each piece and stops at the first one, or when the
    // connection no longer takes data. Only body bytes are counted, not the chunk framing.
    while (sent < BODY && !client.AnswerWaiting() && client.Send(piece))
        sent += 65'536;
    const auto answer = client.ReadAnswer(ANSWER_SECONDS);
    EXPECT_EQ(StatusOf(answer), 413) << answer.substr(0, 400);
    EXPECT_EQ(json::parse(BodyOf(answer), nullptr, false).value("code", 0), 413) << answer.substr(0, 400);
    // The bound is 100 MiB, which leaves room for what was on its way in socket buffers before the
    // answer was seen.
    EXPECT_LT(sent, BODY / 4) << "the answer came only once most of the body was in";
    EXPECT_TRUE(client.ClosedByService(ANSWER_SECONDS));
    const long peak = MemoryKb("VmHWM");
    // VmHWM is a high-water mark, so even a short peak between two readings shows. The allowance
    // is 65,536 kB, or 64 MiB, far less than the 400 MiB body.
    EXPECT_LT(peak - before, 64 * 1024) << "kB: " << before << " before, at most " << peak << " since";
    EXPECT_EQ(Health(), 200);
}

// Runs every HostileClients test once for each entry of STORES; Start reads the entry through
// GetParam.
INSTANTIATE_TEST_SUITE_P(Stores, HostileClients, STORES, StoreName);

} // namespace
} // namespace backend::test
