#pragma once
// An online test's surroundings: a fresh profile (tests/profile's fixture), a headless world, and the
// real service: the embedded server on a loopback port, or the built edgewise-backend as a process
// that a test can kill and start again on the same port. The game's managers are created as the game
// scene creates them and pointed at that service.
#include "app/scenes/Scenes.h"
#include "backend/EmbeddedBackend.h"
#include "engine/core/World.h"
#include "game/online/PlayFabClientAPI.h"
#include "game/online/PlayFabManager.h"
#include "game/profile/PlayerManager.h"
#include "game/services/InternetConnectionManager.h"
#include "tests/profile/ProfileFixture.h"
#include "tests/support/Harness.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace game::testing {

// The built service, run as a player's server runs it.
class BackendProcess {
public:
    BackendProcess(std::string database, int port) : _database(std::move(database)), _port(port) {}
    ~BackendProcess() { Kill(SIGKILL); }
    void Start() {
        const std::string listen = "127.0.0.1:" + std::to_string(_port);
        const std::string store = "sqlite:" + _database;
        std::vector<std::string> args{EDGEWISE_BACKEND, "--listen", listen, "--store", store};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&_pid, EDGEWISE_BACKEND, nullptr, nullptr, argv.data(), environ), 0);
    }
    void Kill(int signal) {
        if (_pid <= 0)
            return;
        ::kill(_pid, signal);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = 0;
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // A port nobody listens on right now.
    static int FreePort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    std::string _database;
    int _port;
    pid_t _pid = 0;
};

class OnlineTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        _harness.reset();
        _embedded.reset();
        engine::Log::SetStderrEnabled(true);
        ProfileTest::TearDown();
    }

    void StartEmbedded() {
        _embedded = std::make_unique<backend::EmbeddedBackend>(backend::EmbeddedBackend::Options{
            .DatabasePath = (DataDir() / "service.sqlite").string(), .Log = [](const std::string&) {}});
        _baseUrl = _embedded->BaseUrl();
    }

    // The world with the managers of the game scene, talking to `_baseUrl`.
    void StartGame() {
        PlayFabClientAPI::SetBaseUrl(_baseUrl);
        _harness = std::make_unique<engine::test::Harness>();
        engine::World& world = _harness->GetWorld();
        engine::World::CreationBatch batch(world);
        world.CreateObject("PlayerManager").AddComponent<PlayerManager>();
        world.CreateObject("InternetConnectionManager")
            .AddComponent<InternetConnectionManager>()
            .SetUrl(_baseUrl + "/health");
        world.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
    }

    // The whole game scene, as the game starts it, signed in with its default nickname.
    void StartGameScene() {
        PlayFabClientAPI::SetBaseUrl(_baseUrl);
        _harness = std::make_unique<engine::test::Harness>();
        _harness->RegisterScenes([](engine::World& w) { Scenes::RegisterAll(w); });
        _harness->LoadScene(Scenes::GAME);
        // The sign-in is the service's, in real time: a loaded machine or a relay between takes longer.
        // It ends when the service has taken the default nickname, not when the profile first holds it:
        // a test that changes the service's answers before then would fail the sign-in instead.
        ASSERT_TRUE(StepUntil([&] { return GetPlayer().HasPlayFabNickname() && !Manager().IsSigningIn(); },
                              15.0f, 20.0));
    }

    // Steps frames until `done` holds; false after `seconds` of game time and, when the wait is for a
    // process to come up (slow on a loaded machine), at least `wallSeconds` of real time.
    bool StepUntil(const std::function<bool()>& done, float seconds = 15.0f, double wallSeconds = 0) {
        const int frames = static_cast<int>(seconds * 60);
        const auto start = std::chrono::steady_clock::now();
        auto wall = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        for (int i = 0; i < frames || wall() < wallSeconds; ++i) {
            if (done())
                return true;
            _harness->StepFrames(1);
            // The service answers on its own threads; give it a moment between frames.
            ::usleep(500);
        }
        return done();
    }

    Player& GetPlayer() { return PlayerManager::Instance()->GetPlayer(); }
    PlayFabManager& Manager() { return *PlayFabManager::Instance(); }

    // A leaderboard read through the manager, waited for.
    std::optional<GetLeaderboardResult> ReadBoard(Enums::LeaderboardType type, bool topTen, int count = 11) {
        std::optional<GetLeaderboardResult> answer;
        bool failed = false;
        auto onResult = [&](const GetLeaderboardResult& result) { answer = result; };
        if (topTen)
            Manager().GetTopTenLeaderboard(type, onResult, [&] { failed = true; });
        else
            Manager().GetLeaderboardAroundPlayer(
                type, onResult, [&] { failed = true; }, count);
        StepUntil([&] { return answer.has_value() || failed; });
        return answer;
    }

    std::unique_ptr<backend::EmbeddedBackend> _embedded;
    std::unique_ptr<engine::test::Harness> _harness;
    std::string _baseUrl;
};

} // namespace game::testing
