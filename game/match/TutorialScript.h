#pragma once
// The tutorial's script as its file (assets/Tutorial.json) stores it, before it is tied to the board's
// cells and arrows: the tap prompt, and per step an optional arrow (its type and its row or column)
// and cells [row, column]. A demonstration step lists the four cells of its line, an opponent step the
// cell it plays, a player step the one arrow and the cells the player may use.
#include "game/core/Coords.h"
#include "game/core/Enums.h"
#include "game/core/Move.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct TutorialScript {
    struct Entry {
        Enums::TutorialStep step = Enums::TutorialStep::Step1ShowGameGoal;
        std::optional<Enums::ArrowType> arrowType;
        int arrowLine = 0;
        std::vector<Coords> fields;
    };

    std::string tapToContinue;
    std::vector<Entry> entries;

    const Entry* Find(Enums::TutorialStep step) const;
    // The move of the entry's arrow on a grid of that size.
    std::optional<Move> ArrowMove(const Entry& entry, int rowsCount, int colsCount) const;

    // The steps that cannot run without an entry: the demonstrations and the opponent's moves.
    static bool NeedsEntry(Enums::TutorialStep step);
    static bool IsDemonstrationStep(Enums::TutorialStep step);
    static bool IsOpponentStep(Enums::TutorialStep step);
    static bool IsPlayerStep(Enums::TutorialStep step);

    // Throws std::invalid_argument naming the fault: unknown steps or arrows, cells off the grid, a
    // required entry missing, an opponent entry without a cell.
    static TutorialScript FromJson(const nlohmann::json& data, int rowsCount = 6, int colsCount = 7);
    // The script under the assets folder; none, with the fault logged, when it cannot be used.
    static std::optional<TutorialScript> Load(std::string_view path = "Tutorial.json", int rowsCount = 6,
                                              int colsCount = 7);
};

} // namespace game
