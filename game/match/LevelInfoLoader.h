#pragma once
// Reads the campaign from the assets folder: one JSON file per level under LevelsData/, in the shape
//   {"levelID": 1, "aIDifficulty": 0, "board": {"rowsCount": 6, "colsCount": 7, "rows": [{"row": [0, ...]},
//   ...]}}
// with the difficulty and the cells as the enumerations' numbers.
//
// A file that is not JSON, whose board is not of the scene's size, that holds an unknown difficulty or
// cell value, or whose ID an earlier file took, is named in an error and left out: the campaign opens
// with the levels it could read, ascending by ID.
#include "game/match/LevelInfo.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace game {

class LevelInfoLoader {
public:
    LevelInfoLoader() = delete;

    static std::vector<LevelInfo> LoadAll(std::string_view folder, int rowsCount = 6, int colsCount = 7);
    // One level; throws std::invalid_argument naming the fault.
    static LevelInfo FromJson(const nlohmann::json& data, int rowsCount = 6, int colsCount = 7);
    // The same shape, for tools that write levels.
    static nlohmann::json ToJson(const LevelInfo& level);
};

} // namespace game
