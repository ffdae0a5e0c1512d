#pragma once
// The fixture of the match tests: the board scene and its managers exactly as the game builds them
// (BoardBuilder), a camera so taps reach the board, the service slots recorded in call order, and a
// fixed random seed. Every singleton class and slot is put back before and after each test.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/BoardNotation.h"
#include "game/core/Randomizer.h"
#include "game/match/Arrow.h"
#include "game/match/ArrowsController.h"
#include "app/scenes/BoardBuilder.h"
#include "game/match/EnemyManager.h"
#include "game/match/Field.h"
#include "game/match/GameManager.h"
#include "game/match/GameboardManager.h"
#include "game/match/MatchServices.h"
#include "game/match/Token.h"
#include "game/shell/Singleton.h"
#include "tests/support/Harness.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace game::testing {

class MatchFixture : public engine::test::HarnessTest {
protected:
    MatchFixture() {
        SingletonRegistry::ResetAll();
        MatchServices::Reset();
        Randomizer::SetSeed(20261223);
        RegisterScene(0, "Match", [](engine::World& world) {
            engine::World::CreationBatch batch(world);
            auto& camera = world.CreateObject("Main Camera");
            camera.SetPosition({0, 0, -10});
            // Tall enough that the board is 9 units wide on the 9:16 screen, arrows included.
            camera.AddComponent<engine::render::Camera>(8.5f);
            BoardBuilder::Build(world);
        });
        LoadScene(0);
    }
    ~MatchFixture() override {
        SingletonRegistry::ResetAll();
        MatchServices::Reset();
    }

    // A fresh scene, slots and records, for the next case of a table.
    void Reload() {
        SingletonRegistry::ResetAll();
        MatchServices::Reset();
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

    // Records every service slot the match calls, by name with its arguments, in call order.
    void RecordServices() {
        auto& s = MatchServices::Get();
        auto log = [this](std::string entry) { calls.push_back(std::move(entry)); };
        s.saveWinAgainstBot = [log](Enums::AIDifficulty d) {
            log(fmt::format("saveWin {}", Enums::GetEnumName(d)));
        };
        s.onLevelCompleted = [log](int id, int next) { log(fmt::format("levelCompleted {} {}", id, next)); };
        s.markLevelAsCompleted = [log](int id) { log(fmt::format("markCompleted {}", id)); };
        s.playWinSound = [log] { log("winSound"); };
        s.playLostSound = [log] { log("lostSound"); };
        s.sendStartGameWithBotEvent = [log](Enums::AIDifficulty d) {
            log(fmt::format("startWithBot {}", Enums::GetEnumName(d)));
        };
        s.sendPlayGameInSessionEvent = [log](int n) { log(fmt::format("gamesInSession {}", n)); };
        s.sendArrowClickEvent = [log] { log("arrowClick"); };
        s.sendCorrectEmptyFieldClickEvent = [log] { log("correctCell"); };
        s.sendIncorrectEmptyFieldClickEvent = [log] { log("incorrectCell"); };
        s.sendTurnSkippedInRankingMatchEvent = [log] { log("turnSkipped"); };
        s.sendWinInPvPModeEvent = [log](Enums::PlayerType p) {
            log(fmt::format("winPvP {}", Enums::GetEnumName(p)));
        };
        s.sendWinInPvEModeEvent = [log](Enums::AIDifficulty d) {
            log(fmt::format("winPvE {}", Enums::GetEnumName(d)));
        };
        s.sendLostInPvEModeEvent = [log](Enums::AIDifficulty d) {
            log(fmt::format("lostPvE {}", Enums::GetEnumName(d)));
        };
        s.sendDrawInPvEModeEvent = [log](Enums::AIDifficulty d) {
            log(fmt::format("drawPvE {}", Enums::GetEnumName(d)));
        };
        s.sendWinInCampaignModeEvent = [log](int id) { log(fmt::format("winCampaign {}", id)); };
        s.sendLostInCampaignModeEvent = [log](int id) { log(fmt::format("lostCampaign {}", id)); };
        s.sendDrawInCampaignModeEvent = [log](int id) { log(fmt::format("drawCampaign {}", id)); };
        s.sendPlayGameEvent = [log](bool won) { log(fmt::format("playGame {}", won)); };
        s.sendRankingGameFinishedEvent = [log](Enums::MatchResult r) {
            log(fmt::format("rankingFinished {}", Enums::GetEnumName(r)));
        };
        s.showResultView = [log](bool won, Enums::GameMode mode, int reward) {
            log(fmt::format("resultView {} {} {}", won, Enums::GetEnumName(mode), reward));
        };
        s.showDrawResultView = [log](Enums::GameMode mode) {
            log(fmt::format("drawView {}", Enums::GetEnumName(mode)));
        };
        s.showRankingEndMatchWindow = [log](Enums::MatchResult r, int points, int reward) {
            log(fmt::format("rankingWindow {} {} {}", Enums::GetEnumName(r), points, reward));
        };
        s.pauseTurnTimer = [log](bool paused) { log(fmt::format("pauseTimer {}", paused)); };
        _finished = GameManager::OnGameFinished.Subscribe(
            [log](Enums::GameMode mode) { log(fmt::format("finished {}", Enums::GetEnumName(mode))); });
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

private:
    engine::Subscription _finished;
};

} // namespace game::testing
