#pragma once
// The computer at Hard strength.
#include "game/match/Bot.h"

namespace game {

class HardBot : public Bot {
public:
    Enums::AIDifficulty GetDifficulty() const override { return BOT_DIFFICULTY; }

protected:
    Arrow* GetBestMove() override;

private:
    static constexpr Enums::AIDifficulty BOT_DIFFICULTY = Enums::AIDifficulty::Hard;
};

} // namespace game
