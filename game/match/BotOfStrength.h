#pragma once
// A bot of one fixed strength: the three strengths play alike and differ only in the difficulty they
// hand the search (its depth, and how often the computer plays its best move).
#include "game/match/Bot.h"

namespace game {

template <Enums::AIDifficulty DIFFICULTY> class BotOfStrength : public Bot {
public:
    Enums::AIDifficulty GetDifficulty() const override { return BOT_DIFFICULTY; }

protected:
    Arrow* GetBestMove() override {
        SetupGameBoard();
        return FindBestArrow(BOT_DIFFICULTY);
    }

private:
    static constexpr Enums::AIDifficulty BOT_DIFFICULTY = DIFFICULTY;
};

} // namespace game
