// A client that ends its sending side (a half-close) in the middle of a request can never finish it:
// the service closes that connection as soon as it sees the end, instead of holding it until a
// deadline. The requests are as the fuzzing of the service found them. The deadlines are set far
// beyond the wait here, so only the half-close can have closed the connection.
#include "BackendTestSupport.h"
#include "RawConnection.h"
#include "backend/HttpServer.h"
#include "backend/SqliteStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace backend::test {
namespace {

constexpr int DEADLINE_SECONDS = 600;
// Far longer than a close takes, far shorter than the deadlines.
constexpr double CLOSE_SECONDS = 20;

std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(EDGEWISE_TEST_DATA_DIR) + "/backend/requests/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class HalfClose : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.Threads = 2;
        options.HeaderSeconds = options.BodySeconds = options.KeepAliveSeconds = DEADLINE_SECONDS;
        _server =
            std::make_unique<HttpServer>(std::make_shared<SqliteStore>((_dir.Path() / "db.sqlite").string()),
                                         options, Clock::System(), [](const std::string&) {});
    }

    TempDir _dir;
    std::unique_ptr<HttpServer> _server;
};

TEST_F(HalfClose, AnUnfinishedRequestIsClosedWhenTheClientEndsItsSide) {
    for (const char* name : {"unfinished-head.http", "unfinished-body.http"}) {
        const std::string request = Fixture(name);
        ASSERT_FALSE(request.empty()) << name;
        RawConnection client(_server->Port());
        ASSERT_TRUE(client.Connected());
        // In one write with the end, as the service meets it when the client is quick.
        ASSERT_TRUE(client.Send(request));
        client.CloseSending();
        EXPECT_TRUE(client.ClosedByService(CLOSE_SECONDS)) << name << ": the connection was held";
    }
    // A whole request is still answered before the close.
    RawConnection client(_server->Port());
    client.Send("GET /health HTTP/1.1\r\nHost: edgewise\r\n\r\n");
    client.CloseSending();
    EXPECT_EQ(StatusOf(client.ReadAnswer(CLOSE_SECONDS)), 200);
    EXPECT_TRUE(client.ClosedByService(CLOSE_SECONDS));
}

} // namespace
} // namespace backend::test
