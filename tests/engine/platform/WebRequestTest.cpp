#include "engine/platform/WebRequest.h"

#include "engine/core/World.h"
#include "engine/platform/WebRequestPolling.h"
#include "tests/engine/platform/LocalHttpServer.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace engine::platform {
namespace {

using ::testing::HasSubstr;
using testing::LocalHttpServer;
using Result = WebRequest::Result;

// Drives the queue the way the frame loop does, until the request is done. The bound only keeps a
// broken build from hanging; no test depends on how long a request takes.
void PollUntilDone(const std::shared_ptr<WebRequest>& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp) {
        WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->IsDone()) << request->Url();
}

// A port nobody listens on: bound once, then released.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class WebRequestTest : public ::testing::Test {
protected:
    void TearDown() override {
        WebRequest::SetFakeTransport(nullptr);
        EXPECT_EQ(WebRequest::ActiveCount(), 0u) << "a test left a request in flight";
    }
    LocalHttpServer _server;
};

TEST_F(WebRequestTest, GetCompletesOnlyInsidePollAll) {
    auto request = WebRequest::Get(_server.Url("/hello"), 5);
    int completions = 0;
    request->OnCompleted([&] { ++completions; });
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->GetResult(), Result::InProgress);
    // Nothing moves between polls: the transfer is not touched off the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(_server.RequestsSeen(), 0);

    PollUntilDone(request);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->GetResult(), Result::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Progress(), 1.0f);
}

TEST_F(WebRequestTest, ErrorStatusesAreProtocolErrorsWithTheirBody) {
    for (const auto& [path, status, body] :
         {std::tuple{"/missing", 404L, "not here"}, std::tuple{"/broken", 500L, "oops"}}) {
        auto request = WebRequest::Get(_server.Url(path), 5);
        PollUntilDone(request);
        EXPECT_EQ(request->GetResult(), Result::ProtocolError) << path;
        EXPECT_EQ(request->ResponseCode(), status);
        EXPECT_EQ(request->Text(), body);
        EXPECT_THAT(request->Error(), HasSubstr(std::to_string(status)));
    }
}

TEST_F(WebRequestTest, PostSendsTheBodyWithJsonTypeAndHeaders) {
    auto request =
        WebRequest::Post(_server.Url("/echo"), R"({"CustomId":"abc"})", {{"X-Test", "ticket-1"}}, 5);
    PollUntilDone(request);
    EXPECT_EQ(request->GetResult(), Result::Success);
    EXPECT_EQ(request->Text(), "POST\nticket-1\napplication/json\n{\"CustomId\":\"abc\"}");

    // A caller's own content type is kept; a large body goes out at once (no "100 Continue" wait).
    const std::string big(200000, 'x');
    auto typed = WebRequest::Post(_server.Url("/echo"), big, {{"content-type", "text/plain"}}, 5);
    PollUntilDone(typed);
    EXPECT_EQ(typed->Text(), "POST\n\ntext/plain\n" + big);
    EXPECT_EQ(typed->RequestHeaders().size(), 1u) << "no second content type is added";
}

TEST_F(WebRequestTest, NoAnswerIsAConnectionError) {
    auto timedOut = WebRequest::Get(_server.Url("/silent"), 0.3);
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5);
    auto wrongScheme = WebRequest::Get("file:///etc/passwd", 5);
    for (const auto& [request, fragment] :
         {std::pair{timedOut, "timed out"}, std::pair{refused, "onnect"}, std::pair{wrongScheme, "file"}}) {
        PollUntilDone(request);
        EXPECT_EQ(request->GetResult(), Result::ConnectionError) << request->Url();
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_THAT(request->Error(), HasSubstr(fragment)) << request->Url();
    }
    EXPECT_EQ(wrongScheme->Text(), "");
}

// Paced, a poll that finds an answer awaited waits out a frame since the previous poll (game time then
// keeps to the wall clock, as in a window); with nothing in flight it waits for nothing.
TEST_F(WebRequestTest, PacedPollsKeepToRealTimeOnlyWhileAnAnswerIsAwaited) {
    constexpr double FRAME = 0.25; // long enough that a busy machine cannot pass for pacing
    WebRequest::SetRealTimePacing(FRAME);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };

    // Nothing in flight: forty polls that would take ten seconds paced come back at once.
    WebRequest::PollAll();
    auto start = Clock::now();
    for (int i = 0; i < 40; ++i)
        WebRequest::PollAll();
    EXPECT_LT(seconds(Clock::now() - start), 40 * FRAME / 2);

    auto request = WebRequest::Get(_server.Url("/silent"), 8 * FRAME);
    WebRequest::PollAll();
    start = Clock::now();
    for (int i = 0; i < 4 && !request->IsDone(); ++i)
        WebRequest::PollAll();
    EXPECT_GE(seconds(Clock::now() - start), 4 * FRAME - 1e-3);
    PollUntilDone(request);
    WebRequest::SetRealTimePacing(0);
}

// A 200 MB answer, with or without a length up front, is refused while it arrives: the request fails
// as one that got no answer, keeps nothing of it, and the server stops well short of sending it all.
TEST_F(WebRequestTest, AnAnswerPastTheSizeLimitIsCutOffAndFails) {
    for (const char* path : {"/endless", "/declared"}) {
        auto request = WebRequest::Get(_server.Url(path), 20);
        PollUntilDone(request);
        EXPECT_EQ(request->GetResult(), Result::ConnectionError) << path;
        EXPECT_THAT(request->Error(), HasSubstr("larger than 1048576 bytes")) << path;
        EXPECT_EQ(request->Text(), "") << path;
    }
    // Past the limit only what the kernel buffers between the two ends went out: a few MB, not 400.
    EXPECT_LT(_server.ChunksSent(), 32 * 16) << "64 KB pieces sent for both answers";

    // A fake answer is held to the same limit; one of exactly the limit passes.
    WebRequest::SetFakeTransport([](const WebRequest& r) {
        const size_t size =
            r.Url().ends_with("/over") ? WebRequest::MAX_RESPONSE_BYTES + 1 : WebRequest::MAX_RESPONSE_BYTES;
        return WebRequest::FakeResponse{200, std::string(size, 'y'), {}};
    });
    auto over = WebRequest::Get("http://fake/over", 5);
    auto exact = WebRequest::Get("http://fake/exact", 5);
    PollUntilDone(over);
    PollUntilDone(exact);
    EXPECT_EQ(over->GetResult(), Result::ConnectionError);
    EXPECT_EQ(exact->GetResult(), Result::Success);
    EXPECT_EQ(exact->Text().size(), WebRequest::MAX_RESPONSE_BYTES);
}

TEST_F(WebRequestTest, AbortCompletesAtOnceAndOnlyOnce) {
    auto request = WebRequest::Get(_server.Url("/silent"), 10);
    int completions = 0;
    request->OnCompleted([&] { ++completions; });
    WebRequest::PollAll();
    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    request->Abort();
    WebRequest::PollAll();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, ClosingConnectionsEndsKeptOnesAndDropsTransfersInFlight) {
    auto kept = WebRequest::Get(_server.Url("/kept"), 5);
    PollUntilDone(kept);
    ASSERT_EQ(kept->Text(), "kept");
    auto waiting = WebRequest::Get(_server.Url("/silent"), 10);
    int completions = 0;
    waiting->OnCompleted([&] { ++completions; });
    WebRequest::PollAll();

    // At the end of the program no callback runs: whoever waited for the answer is gone.
    WebRequest::CloseConnections();
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
    WebRequest::PollAll();
    EXPECT_EQ(completions, 0);
    // The server sees the kept connection closed by the client; without the close it would stay
    // open for curl's reuse, and this bound only keeps that fault from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_server.KeptConnectionsClosed() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(_server.KeptConnectionsClosed(), 1);

    // Later requests open connections of their own.
    auto after = WebRequest::Get(_server.Url("/hello"), 5);
    PollUntilDone(after);
    EXPECT_EQ(after->Text(), "hello");
}

TEST_F(WebRequestTest, ADroppedRequestStillCompletesAndCallbacksMayStartMore) {
    std::vector<std::string> seen;
    {
        auto first = WebRequest::Get(_server.Url("/hello"), 5);
        first->OnCompleted([&seen, this, weak = std::weak_ptr<WebRequest>(first)] {
            seen.push_back(weak.lock()->Text());
            // The connectivity probe chains requests like this, from a completion callback.
            auto next = WebRequest::Get(_server.Url("/missing"), 5);
            next->OnCompleted([&seen, next] { seen.push_back(next->Text()); });
        });
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(seen, ::testing::ElementsAre("hello", "not here"));
}

TEST_F(WebRequestTest, ACallbackMayWaitForAnotherRequestByPolling) {
    auto first = WebRequest::Get(_server.Url("/hello"), 5);
    std::string inner;
    first->OnCompleted([&] {
        auto second = WebRequest::Get(_server.Url("/echo"), 5);
        PollUntilDone(second);
        inner = second->Text();
    });
    PollUntilDone(first);
    EXPECT_EQ(inner, "GET\n\n\n");
}

TEST_F(WebRequestTest, AFakeTransportAnswersInPlaceOfTheNetwork) {
    std::vector<std::string> asked;
    WebRequest::SetFakeTransport([&](const WebRequest& r) -> std::optional<WebRequest::FakeResponse> {
        asked.push_back(r.Method() + " " + r.Url());
        if (r.Url().ends_with("/down"))
            return WebRequest::FakeResponse{0, "", "Could not resolve host"};
        if (r.Url().ends_with("/gone"))
            return WebRequest::FakeResponse{410, "gone", ""};
        if (r.Url().ends_with("/ok"))
            return WebRequest::FakeResponse{200, "{}", ""};
        return std::nullopt; // everything else goes to the real network
    });
    auto down = WebRequest::Get("https://probe.invalid/down", 3);
    auto gone = WebRequest::Post("https://api.invalid/gone", "{}", {}, 3);
    auto ok = WebRequest::Get("https://probe.invalid/ok", 3);
    auto real = WebRequest::Get(_server.Url("/hello"), 5);
    EXPECT_FALSE(down->IsDone()) << "fake answers also arrive in the next poll";
    auto aborted = WebRequest::Get("https://probe.invalid/ok", 3);
    aborted->Abort();
    PollUntilDone(down);
    PollUntilDone(real);

    EXPECT_EQ(down->GetResult(), Result::ConnectionError);
    EXPECT_EQ(down->Error(), "Could not resolve host");
    EXPECT_EQ(gone->GetResult(), Result::ProtocolError);
    EXPECT_EQ(gone->ResponseCode(), 410);
    EXPECT_EQ(gone->Text(), "gone");
    EXPECT_EQ(ok->GetResult(), Result::Success);
    EXPECT_EQ(real->Text(), "hello");
    EXPECT_EQ(aborted->Error(), "Request aborted") << "an abort stands even when a fake answer was due";
    EXPECT_EQ(asked.size(), 5u);
}

// Offline, the program is cut off as by a pulled cable: what is under way and whatever is asked later
// fails as a refused connection, at the next poll, whatever the network or a fake would have answered;
// back online, requests go through again.
TEST_F(WebRequestTest, OfflineEveryRequestFailsAsARefusedConnectionUntilItIsBack) {
    WebRequest::SetFakeTransport([](const WebRequest& r) -> std::optional<WebRequest::FakeResponse> {
        if (r.Url().ends_with("/ok"))
            return WebRequest::FakeResponse{200, "{}", ""};
        return std::nullopt;
    });
    auto underWay = WebRequest::Get(_server.Url("/silent"), 10);
    WebRequest::PollAll();
    ASSERT_FALSE(underWay->IsDone());
    auto fakeDue = WebRequest::Get("https://probe.invalid/ok", 3);
    int completions = 0;
    underWay->OnCompleted([&] { ++completions; });

    WebRequest::SetOffline(true);
    EXPECT_TRUE(WebRequest::IsOffline());
    auto later = WebRequest::Post(_server.Url("/echo"), "{}", {}, 5);
    auto laterFake = WebRequest::Get("https://probe.invalid/ok", 3);
    EXPECT_EQ(completions, 0) << "the answer comes in a poll, as any answer does";
    EXPECT_EQ(WebRequest::ActiveCount(), 4u);
    WebRequest::PollAll();
    for (const auto& request : {underWay, fakeDue, later, laterFake}) {
        SCOPED_TRACE(request->Url());
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetResult(), Result::ConnectionError);
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_EQ(request->Error(), WebRequest::OFFLINE_ERROR);
        EXPECT_EQ(request->Text(), "");
    }
    EXPECT_EQ(completions, 1);

    WebRequest::SetOffline(false);
    auto back = WebRequest::Get(_server.Url("/hello"), 5);
    PollUntilDone(back);
    EXPECT_EQ(back->GetResult(), Result::Success);
    EXPECT_EQ(back->Text(), "hello");
}

TEST_F(WebRequestTest, TheRunningWorldCompletesRequestsAtTheStartOfItsFrame) {
    WebRequest::SetFakeTransport([](const WebRequest&) {
        return std::optional<WebRequest::FakeResponse>{{200, "{}", ""}};
    });
    // Started while no world runs: the program's world, which polls from its start, completes it.
    auto early = WebRequest::Get("https://api.invalid/early", 3);
    {
        World program;
        program.GetSystem<WebRequestPolling>();
        program.Step(1 / 60.0f);
        EXPECT_TRUE(early->IsDone());
    }

    World world;
    std::vector<std::string> order;
    auto frameBegin = world.OnFrameBegin.Subscribe([&] { order.push_back("frame begin"); });
    EXPECT_EQ(world.FindSystem<WebRequestPolling>(), nullptr) << "a world without requests polls nothing";
    auto request = WebRequest::Get("https://api.invalid/ok", 3);
    request->OnCompleted([&] { order.push_back("completed"); });
    EXPECT_NE(world.FindSystem<WebRequestPolling>(), nullptr) << "the request hooks the world's frame";
    world.Step(1 / 60.0f);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(order, (std::vector<std::string>{"completed", "frame begin"}))
        << "results arrive before the frame's input and behaviours";
}

TEST_F(WebRequestTest, BadArgumentsAreRefusedUpFront) {
    EXPECT_THROW(WebRequest::Get("", 3), std::invalid_argument);
    for (double timeout :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(WebRequest::Get(_server.Url("/hello"), timeout), std::invalid_argument) << timeout;
    }
    EXPECT_THROW(WebRequest::Post(_server.Url("/echo"), "{}", {{"X-Bad", "a\r\nInjected: 1"}}, 3),
                 std::invalid_argument);
    EXPECT_THROW(WebRequest::Post(_server.Url("/echo"), "{}", {{"", "v"}}, 3), std::invalid_argument);
}

} // namespace
} // namespace engine::platform
