#pragma once
// The fixture of the match tests: the board scene and its managers exactly as the game builds them
// (BoardBuilder), a camera so taps reach the board, the match's services recorded in call order, and a
// fixed random seed. Every test has a world of its own, so it starts with no singleton.
#include "app/scenes/BoardBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/BoardNotation.h"
#include "game/core/Randomizer.h"
#include "game/match/Arrow.h"
#include "game/match/ArrowsController.h"
#include "game/match/EnemyManager.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/match/MatchServices.h"
#include "game/match/Token.h"
#include "game/services/AnalyticsAdapters.h"
#include "game/services/GameAnalytics.h"
#include "tests/support/Harness.h"

#include <fmt/format.h>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::testing {

// The match's services at the edge of the match tests: the answers a test sets, and every call by name
// with its arguments once recording is on.
class RecordingMatchServices : public MatchServices {
public:
    explicit RecordingMatchServices(std::vector<std::string>& calls) : _calls(calls) {}

    bool recording = false;
    std::string nickname;
    std::function<bool(int)> firstTimeLevel;
    std::map<Enums::SoundType, engine::platform::AudioClipPtr> sounds;

    std::string PlayFabNickname() const override { return nickname; }
    void SaveWinAgainstBot(Enums::AIDifficulty d) override {
        Log(fmt::format("saveWin {}", Enums::GetEnumName(d)));
    }
    void OnLevelCompleted(int id, int next) override { Log(fmt::format("levelCompleted {} {}", id, next)); }
    void MarkLevelAsCompleted(int id) override { Log(fmt::format("markCompleted {}", id)); }
    bool HasCompletedLevelForFirstTime(int id) const override { return firstTimeLevel && firstTimeLevel(id); }
    engine::platform::AudioClipPtr GetSound(Enums::SoundType type) const override {
        const auto found = sounds.find(type);
        return found == sounds.end() ? nullptr : found->second;
    }
    void PlayWinSound() override { Log("winSound"); }
    void PlayLostSound() override { Log("lostSound"); }
    void ShowResultView(bool won, Enums::GameMode mode, int reward) override {
        Log(fmt::format("resultView {} {} {}", won, Enums::GetEnumName(mode), reward));
    }
    void ShowDrawResultView(Enums::GameMode mode) override {
        Log(fmt::format("drawView {}", Enums::GetEnumName(mode)));
    }
    void ShowRankingEndMatchWindow(Enums::MatchResult r, int points, int reward) override {
        Log(fmt::format("rankingWindow {} {} {}", Enums::GetEnumName(r), points, reward));
    }
    void PauseTurnTimer(bool paused) override { Log(fmt::format("pauseTimer {}", paused)); }

private:
    void Log(std::string entry) {
        if (recording)
            _calls.push_back(std::move(entry));
    }
    std::vector<std::string>& _calls;
};

class MatchFixture : public engine::test::HarnessTest {
protected:
    MatchFixture() {
        Randomizer::SetSeed(20261223);
        RegisterScene(0, "Match", [this](engine::World& world) {
            engine::World::CreationBatch batch(world);
            auto& camera = world.CreateObject("Main Camera");
            camera.SetPosition({0, 0, -10});
            // Tall enough that the board is 9 units wide on the 9:16 screen, arrows included.
            camera.AddComponent<engine::render::Camera>(8.5f);
            services = std::make_shared<RecordingMatchServices>(calls);
            BoardBuilder::Build(world).SetServices(services);
        });
        LoadScene(0);
    }

    // A fresh world and scene, and no records, for the next case of a table.
    void Reload() {
        Restart();
        _analytics.Reset();
        calls.clear();
        LoadScene(0);
    }

    GameManager& Game() { return *GameManager::Instance(); }
    GameboardManager& Gameboard() { return *GameboardManager::Instance(); }
    EnemyManager& Enemies() { return *EnemyManager::Instance(); }

    Arrow& ArrowOf(Enums::ArrowType type, int line) {
        for (Arrow* arrow : Gameboard().AvailableMoves())
            if (arrow->ArrowType() == type && arrow->LineIndex() == line)
                return *arrow;
        throw std::out_of_range("no arrow");
    }
    Field& FieldAt(int row, int column) { return *Gameboard().Fields2DArray().At(row, column); }
    std::string BoardText() { return BoardNotation::Format(Gameboard().ToBoard()); }

    void TapArrow(Enums::ArrowType type, int line) {
        Tap(BoardBuilder::ArrowPath(ArrowOf(type, line).GetMove()));
    }
    void TapCell(int row, int column) { Tap(BoardBuilder::CellPath(row, column)); }

    void StartPvP() { Game().StartGame(MatchData(Enums::GameMode::PvP, Enums::AIDifficulty::None)); }
    void StartPvE(Enums::AIDifficulty difficulty) {
        Enemies().InitBot(difficulty);
        Game().StartGame(MatchData(Enums::GameMode::PvE, difficulty));
    }
    // Lays out tokens as a campaign level does (board notation, Y the player's side).
    void Preset(std::string_view text) {
        const Board board = BoardNotation::Parse(text);
        TokenOwnerGrid grid(6, std::vector<Enums::TokenOwner>(7, Enums::TokenOwner::None));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                grid[r][c] = board.GetCell({r, c});
        Gameboard().SetupCampaingLevelBoard(grid);
    }
    // Long enough for the longest flight (6 units, 0.9 s), a full winner search and the result pause.
    void Settle() { StepSeconds(2.5f); }

    // From now on records every service the match calls, by name with its arguments, and every
    // analytics event it sends, as its GameAnalytics identifier ("WinInPvEMode:Easy"), in call order.
    // The events are those of the world running now: after a Reload, record again.
    void RecordServices() {
        services->recording = true;
        _analytics = GetWorld().GetSystem<AnalyticsAdapters>().OnLineWritten.Subscribe(
            [this](const std::string& file, const std::string& line) {
                if (file == GameAnalytics::FILE_NAME)
                    calls.push_back(nlohmann::json::parse(line).at("designEvent").get<std::string>());
            });
        _finished = Game().OnGameFinished.Subscribe([this](Enums::GameMode mode) {
            calls.push_back(fmt::format("finished {}", Enums::GetEnumName(mode)));
        });
    }

    // The calls recorded so far that start with one of the prefixes (all when none is given).
    std::vector<std::string> Calls(std::initializer_list<std::string_view> prefixes = {}) const {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            bool keep = prefixes.size() == 0;
            for (auto prefix : prefixes)
                keep = keep || call.rfind(prefix, 0) == 0;
            if (keep)
                out.push_back(call);
        }
        return out;
    }

    std::vector<std::string> calls;

    std::shared_ptr<RecordingMatchServices> services;

private:
    engine::Subscription _analytics;
    engine::Subscription _finished;
};

} // namespace game::testing
