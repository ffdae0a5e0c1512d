// The board scene: the arrows in the rules core's order, landing cells and flights, taps on cells, the
// locks while a token flies, the red glow, the landing sound and the token pool.
#include "engine/platform/AudioDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/ObjectPool.h"
#include "tests/match/MatchFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace game::testing {
namespace {

using Enums::ArrowType;
using Enums::TokenOwner;

class BoardScene : public MatchFixture {};

TEST_F(BoardScene, TheArrowsStandInTheRulesCoresMoveOrderEachFedLineByItsPlaceInItsGroup) {
    const auto& arrows = Gameboard().AvailableMoves();
    const auto moves = Board().GetAllMoves();
    ASSERT_EQ(arrows.size(), moves.size());
    ASSERT_EQ(arrows.size(), 26u);
    for (size_t i = 0; i < arrows.size(); ++i) {
        EXPECT_EQ(arrows[i]->GetMove(), moves[i]) << i;
        EXPECT_EQ(arrows[i]->GetGameObject().SiblingIndex(), arrows[i]->LineIndex()) << i;
    }
    // The one the rules name: the fourth arrow of the RightRow group feeds row 3 from (3, 6).
    const Arrow& right3 = *arrows[7 + 7 + 6 + 3];
    EXPECT_EQ(right3.ArrowType(), ArrowType::RightRow);
    EXPECT_EQ(right3.FirstFieldCoords(), Coords(3, 6));
    EXPECT_EQ(right3.LineIndex(), 3);
    // The open moves of a position are the same list, in the same order, for the search and the scene.
    StartPvP();
    Preset("......./......./......./......./......./YRYRYRY");
    std::vector<Move> open;
    for (Arrow* arrow : Gameboard().GetArrowsController()->GetUnlockedArrows())
        open.push_back(arrow->GetMove());
    EXPECT_EQ(open, Gameboard().ToBoard().GetValidMoves());
}

TEST_F(BoardScene, TokensLandWhereTheRulesSayAndFlyAtFifteenHundredthsOfASecondPerUnit) {
    StartPvP();
    Preset("......./...R.../......./......./...Y.../Y......");
    const Board before = Gameboard().ToBoard();
    struct Case {
        ArrowType type;
        int line;
        Coords landing;
    } cases[] = {{ArrowType::TopColumn, 3, {0, 3}}, {ArrowType::BottomColumn, 3, {5, 3}},
                 {ArrowType::TopColumn, 0, {4, 0}}, {ArrowType::LeftRow, 2, {2, 6}},
                 {ArrowType::RightRow, 5, {5, 1}},  {ArrowType::BottomColumn, 6, {0, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", Enums::GetEnumName(c.type), c.line));
        // The rules core agrees on the landing cell.
        EXPECT_EQ(before.GetLandingField(Move(c.type, ArrowOf(c.type, c.line).FirstFieldCoords())),
                  c.landing);
        Reload();
        StartPvP();
        Preset("......./...R.../......./......./...Y.../Y......");
        Arrow& arrow = ArrowOf(c.type, c.line);
        const float distance = engine::Vec2::Distance(arrow.GetGameObject().Position().XY(),
                                                      BoardBuilder::CellCentre(c.landing.x, c.landing.y));
        int dropped = 0;
        auto sub = Gameboard().OnTokenDropped.Subscribe([&] { ++dropped; });
        TapArrow(c.type, c.line);
        ASSERT_EQ(dropped, 1);
        const double start = engine::Time::TimeSinceStart();
        while (FieldAt(c.landing.x, c.landing.y).IsFieldEmpty() && engine::Time::TimeSinceStart() - start < 3)
            StepFrames(1);
        const double flight = engine::Time::TimeSinceStart() - start;
        EXPECT_NEAR(flight, distance * 0.15, 1.5 / 60) << "distance " << distance;
        EXPECT_EQ(FieldAt(c.landing.x, c.landing.y).GetCurrentTokenOwner(), TokenOwner::Player);
        EXPECT_EQ(FieldAt(c.landing.x, c.landing.y).GetCurrentToken()->GetGameObject().Position().XY(),
                  BoardBuilder::CellCentre(c.landing.x, c.landing.y));
    }
}

TEST_F(BoardScene, EverythingIsLockedWhileATokenFliesAndTheBoardReopensOnlyWhereFirstCellsAreFree) {
    StartPvP();
    int dropped = 0;
    auto sub = Gameboard().OnTokenDropped.Subscribe([&] { ++dropped; });
    TapArrow(ArrowType::LeftRow, 5); // flies to (5, 6), the end of the row
    ASSERT_EQ(dropped, 1);
    for (Arrow* arrow : Gameboard().AvailableMoves())
        EXPECT_TRUE(arrow->IsLocked());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_TRUE(FieldAt(r, c).IsLocked());
    // Taps during the flight, on an arrow and on a reachable cell, do nothing.
    TapArrow(ArrowType::TopColumn, 2);
    TapCell(0, 0);
    EXPECT_EQ(dropped, 1);
    Settle();
    EXPECT_EQ(BoardText(), "......./......./......./......./......./......Y");
    EXPECT_EQ(Game().CurrentTurn(), Enums::TurnType::OpponentTurn);
    // The arrows that end in the taken cell stay locked at half opacity, the far one of its row is open.
    EXPECT_TRUE(ArrowOf(ArrowType::RightRow, 5).IsLocked());
    EXPECT_TRUE(ArrowOf(ArrowType::BottomColumn, 6).IsLocked());
    EXPECT_FALSE(ArrowOf(ArrowType::LeftRow, 5).IsLocked());
    EXPECT_FALSE(ArrowOf(ArrowType::TopColumn, 6).IsLocked());
    auto* locked =
        ArrowOf(ArrowType::RightRow, 5).GetGameObject().GetComponent<engine::render::SpriteRenderer>();
    auto* open =
        ArrowOf(ArrowType::LeftRow, 5).GetGameObject().GetComponent<engine::render::SpriteRenderer>();
    EXPECT_FLOAT_EQ(locked->Alpha(), Arrow::HALF_ALPHA);
    EXPECT_FLOAT_EQ(open->Alpha(), Arrow::FULL_ALPHA);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_FALSE(FieldAt(r, c).IsLocked());
    // A tap on the locked arrow does nothing, not even its analytics event.
    RecordServices();
    TapArrow(ArrowType::RightRow, 5);
    StepSeconds(0.5f);
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(Calls({"ArrowClick"}).empty());
}

// An arrow shows bright exactly when a tap would play it: not while a token flies, not on the
// computer's turn (though its arrows stay open for its own move), not once the match is over.
TEST_F(BoardScene, ArrowsShowBrightOnlyWhileATapWouldPlayThem) {
    auto expectLook = [&](const char* when, bool personToMove) {
        SCOPED_TRACE(when);
        for (Arrow* arrow : Gameboard().AvailableMoves()) {
            const bool playable = personToMove && !arrow->IsLocked();
            const auto* sprite = arrow->GetGameObject().GetComponent<engine::render::SpriteRenderer>();
            EXPECT_FLOAT_EQ(sprite->Alpha(), playable ? Arrow::FULL_ALPHA : Arrow::HALF_ALPHA)
                << BoardBuilder::ArrowPath(arrow->GetMove());
        }
    };
    auto fadeDone = [&] { StepSeconds(Arrow::ANIM_TIME + 0.05f); };
    auto untilTurn = [&](Enums::TurnType turn) {
        for (int i = 0; i < 300 && Game().CurrentTurn() != turn; ++i)
            StepFrames(1);
        ASSERT_EQ(Game().CurrentTurn(), turn);
    };
    struct Case {
        const char* name;
        bool againstComputer;
    };
    for (const Case& c : {Case{"two players", false}, Case{"computer", true}}) {
        SCOPED_TRACE(c.name);
        Reload();
        if (c.againstComputer)
            StartPvE(Enums::AIDifficulty::Easy);
        else
            StartPvP();
        fadeDone();
        expectLook("the first turn", true);
        TapArrow(ArrowType::TopColumn, 3);
        fadeDone();
        expectLook("in flight", false);
        untilTurn(Enums::TurnType::OpponentTurn);
        fadeDone();
        // Player 2 plays by taps; the computer has not moved yet (it waits half a second) and every
        // arrow but the one onto the taken cell is open for it.
        ASSERT_EQ(Game().IsPlayerOrSecondPlayerTurn(), !c.againstComputer);
        EXPECT_FALSE(ArrowOf(ArrowType::TopColumn, 0).IsLocked());
        expectLook("the second side's turn", !c.againstComputer);
        if (!c.againstComputer)
            TapArrow(ArrowType::TopColumn, 4);
        untilTurn(Enums::TurnType::PlayerTurn);
        fadeDone();
        expectLook("the player's turn again", true);
    }
    // A decided match: every arrow dimmed.
    Reload();
    StartPvP();
    Preset("......./......./......./......./......./YYY....");
    TapArrow(ArrowType::TopColumn, 3);
    Settle();
    ASSERT_FALSE(Game().IsGameStarted());
    expectLook("the match is over", false);
}

TEST_F(BoardScene, ATappedCellTakesATokenFromAnOpenArrowThatLandsThereOrGlowsRed) {
    RecordServices();
    StartPvP();
    // An inner cell of an empty grid: every arrow of its lines carries the token to the far end.
    std::vector<bool> judged;
    auto sub = FieldAt(2, 3).OnFieldClicked.Subscribe([&](bool ok) { judged.push_back(ok); });
    TapCell(2, 3);
    EXPECT_EQ(judged, std::vector<bool>{false});
    auto* glow = FieldAt(2, 3).GetGlow();
    StepFrames(3); // 0.05 s up to full strength, then held for 0.2 s
    EXPECT_NEAR(glow->Alpha(), Field::MAX_ALPHA_VALUE, 1e-4);
    StepSeconds(0.4f);
    EXPECT_NEAR(glow->Alpha(), 0.0f, 1e-6);
    EXPECT_EQ(BoardText(), "......./......./......./......./......./.......");
    EXPECT_EQ(Game().CurrentTurn(), Enums::TurnType::PlayerTurn);
    EXPECT_EQ(Calls({"IncorrectFieldClick", "CorrectFieldClick"}),
              std::vector<std::string>{"IncorrectFieldClick"});

    // A border cell of an empty line: the arrow at the opposite end lands there.
    TapCell(0, 3);
    Settle();
    EXPECT_EQ(BoardText(), "...Y.../......./......./......./......./.......");
    // An occupied cell, or any cell while a token flies, takes no tap: no event, no glow.
    calls.clear();
    TapCell(0, 3);
    StepFrames(2);
    EXPECT_TRUE(Calls({"IncorrectFieldClick", "CorrectFieldClick"}).empty());
    EXPECT_EQ(FieldAt(0, 3).GetGlow()->Alpha(), 0.0f);
}

TEST_F(BoardScene, TheBottomLeftCornerOfAnEmptyGridIsReachedFromEitherOfItsTwoArrowsAtRandom) {
    std::set<std::string> fromArrows;
    for (int seed = 0; seed < 12 && fromArrows.size() < 2; ++seed) {
        Reload();
        Randomizer::SetSeed(static_cast<std::uint64_t>(seed));
        StartPvP();
        TapCell(5, 0);
        Token* token = nullptr;
        for (int i = 0; i < 3 && !token; ++i) {
            StepFrames(1);
            for (Token* t : GetWorld().FindObjectsOfType<Token>())
                token = t;
        }
        ASSERT_NE(token, nullptr);
        // One frame into the flight the token is still next to the arrow it left.
        const engine::Vec2 at = token->GetGameObject().Position().XY();
        fromArrows.insert(at.y > 0 ? "TopColumn0" : "RightRow5");
        Settle();
        EXPECT_EQ(BoardText(), "......./......./......./......./......./Y......");
    }
    EXPECT_EQ(fromArrows, (std::set<std::string>{"TopColumn0", "RightRow5"}));
}

TEST_F(BoardScene, ATokenLandsWithTheDropSoundOfTheSoundTable) {
    auto clip =
        std::make_shared<engine::platform::AudioClip>("DropPiece", 8000, std::vector<float>(80, 0.1f));
    services->sounds[Enums::SoundType::DropPiece] = clip;
    auto& device =
        dynamic_cast<engine::platform::SilentAudioDevice&>(engine::platform::AudioDevice::Current());
    device.ClearHistory();
    StartPvP();
    TapArrow(ArrowType::TopColumn, 3);
    StepSeconds(0.8f);
    EXPECT_TRUE(device.History().empty()) << "played before landing";
    StepSeconds(0.3f);
    ASSERT_EQ(device.History().size(), 1u);
    EXPECT_EQ(device.History()[0].clip, "DropPiece");
}

TEST_F(BoardScene, TheRandomMoveOfATimedOutTurnPlaysAnOpenArrowAndNothingWhenNoneIsOpen) {
    StartPvP();
    // Every border cell but (5, 1) is taken: the bottom arrow of column 1 is the only one open.
    Preset("YRYRYRY/R.....R/Y.....Y/R.....R/Y.....Y/R.YRYRY");
    Gameboard().MakeRandomMove();
    Settle();
    EXPECT_EQ(Gameboard().ToBoard().GetCell({1, 1}), TokenOwner::Player);

    Reload();
    StartPvP();
    Preset("YYRRYYR/R.....Y/Y.....R/Y.....R/R.....Y/RRYYRRY");
    int dropped = 0;
    auto sub = Gameboard().OnTokenDropped.Subscribe([&] { ++dropped; });
    Gameboard().MakeRandomMove();
    Settle();
    EXPECT_EQ(dropped, 0);
}

TEST_F(BoardScene, NoMoreThanFortyTwoTokensAreEverMadeAndTheNextMatchReusesThem) {
    // 41 preset tokens and one move fill the grid: every token there can be, at once.
    const std::string full41 = ".YRYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR";
    for (int match = 0; match < 3; ++match) {
        StartPvP();
        Preset(full41);
        TapArrow(ArrowType::LeftRow, 0);
        Settle();
        EXPECT_EQ(BoardText(), "YYRYRRY/YYRRRYR/RRYRRRY/YYYRYYY/RYYYRYR/RYRYRYR");
    }
    const ObjectPool& pool = ObjectPool::GetPool(BoardBuilder::TokenTemplate());
    EXPECT_EQ(pool.CreatedCount(), 42);
    EXPECT_LE(static_cast<int>(GetWorld().FindObjectsOfType<Token>(true).size()), 42);
    // A new match puts every token back into the pool.
    StartPvP();
    EXPECT_EQ(pool.AvailableCount(), 42u);
    EXPECT_TRUE(GetWorld().FindObjectsOfType<Token>(false).empty());
}

} // namespace
} // namespace game::testing
