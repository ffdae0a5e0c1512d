/*
 * Turns level JSON into checked LevelInfo values and back, and gathers a folder of them into one
 * list. LoadAll registers FromJson, bound to the required board size, as the loader for LevelInfo,
 * so files read through Resources::Load are checked there. FromJson stops at the first fault with
 * an exception whose text names the key, row or cell. Duplicates and gaps between levels concern
 * several files at once, so LoadAll handles them itself.
 */
#include "game/match/LevelInfoLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace game {

namespace {

using nlohmann::json;

// The result refers into data and is valid only while data lives unchanged. The text in where
// opens the error message.
const json& Require(const json& data, const char* key, const char* where) {
    const auto it = data.find(key);
    if (it == data.end())
        throw std::invalid_argument(std::string(where) + " has no \"" + key + "\"");
    return *it;
}

// Accepts integers alone: 1.0, "1" and true are refused.
int WholeNumber(const json& value, const std::string& what) {
    if (!value.is_number_integer())
        throw std::invalid_argument(what + " must be a whole number, got " + value.dump());
    // Read wide and range-checked before narrowing, so 3000000000 is reported instead of being cut
    // to a different int.
    const auto number = value.get<long long>();
    if (number < -1000000 || number > 1000000)
        throw std::invalid_argument(what + " is out of range: " + value.dump());
    return static_cast<int>(number);
}

// The current state of a grid as the match knows it: 0 empty, 1 the player's, 2 the computer's.
Enums::TokenOwner Owner(const json& value, int row, int column) {
    const std::string where = "cell [" + std::to_string(row) + ", " + std::to_string(column) + "]";
    const int number = WholeNumber(value, where);
    // Compared with the known values rather than cast, so a number such as 7 cannot become an
    // owner that does not exist.
    for (const auto owner : Enums::GetValues<Enums::TokenOwner>())
        if (static_cast<int>(owner) == number)
            return owner;
    throw std::invalid_argument(where + " holds " + std::to_string(number) +
                                ", not 0 (empty), 1 (player) or 2 (computer)");
}

} // namespace

LevelInfo LevelInfoLoader::FromJson(const json& data, int rowsCount, int colsCount) {
    if (!data.is_object())
        throw std::invalid_argument("a level is a JSON object");
    LevelInfo level;
    level.levelID = WholeNumber(Require(data, "levelID", "the level"), "\"levelID\"");
    if (level.levelID < 1)
        throw std::invalid_argument("\"levelID\" must be 1 or more, got " + std::to_string(level.levelID));

    const int difficulty = WholeNumber(Require(data, "aIDifficulty", "the level"), "\"aIDifficulty\"");
    // LevelInfo starts out as Easy, so without this flag an unknown number would pass as an Easy
    // level.
    bool known = false;
    for (const auto value : Enums::GetValues<Enums::AIDifficulty>())
        if (static_cast<int>(value) == difficulty) {
            level.aIDifficulty = value;
            known = true;
        }
    // None may be matched by the loop as a value of the enumeration; the second test turns it
    // away.
    if (!known || !level.IsDifficultyCorrect())
        throw std::invalid_argument("\"aIDifficulty\" must be 0 (Easy), 1 (Medium) or 2 (Hard), got " +
                                    std::to_string(difficulty));

    const json& board = Require(data, "board", "the level");
    if (!board.is_object())
        throw std::invalid_argument("\"board\" must be an object");
    level.board.rowsCount = WholeNumber(Require(board, "rowsCount", "\"board\""), "\"rowsCount\"");
    level.board.colsCount = WholeNumber(Require(board, "colsCount", "\"board\""), "\"colsCount\"");
    // From here on the file's size equals the game's, so the loops below can use rowsCount and
    // colsCount for both.
    if (level.board.rowsCount != rowsCount || level.board.colsCount != colsCount)
        throw std::invalid_argument("the board is " + std::to_string(level.board.rowsCount) + " x " +
                                    std::to_string(level.board.colsCount) + ", the game's is " +
                                    std::to_string(rowsCount) + " x " + std::to_string(colsCount));
    const json& rows = Require(board, "rows", "\"board\"");
    if (!rows.is_array() || rows.size() != static_cast<std::size_t>(rowsCount))
        throw std::invalid_argument("\"rows\" must be a list of " + std::to_string(rowsCount) + " rows");
    for (int i = 0; i < rowsCount; ++i) {
        const json& entry = rows[static_cast<std::size_t>(i)];
        const std::string where = "row " + std::to_string(i);
        if (!entry.is_object())
            throw std::invalid_argument(where + " must be an object {\"row\": [...]}");
        const json& cells = Require(entry, "row", where.c_str());
        // Lengths must match exactly, so no row read from a file relies on the padding in
        // To2DArray.
        if (!cells.is_array() || cells.size() != static_cast<std::size_t>(colsCount))
            throw std::invalid_argument(where + " must hold " + std::to_string(colsCount) + " cells");
        LevelBoardLayout::RowInfo row;
        for (int j = 0; j < colsCount; ++j)
            row.row.push_back(Owner(cells[static_cast<std::size_t>(j)], i, j));
        level.board.rows.push_back(std::move(row));
    }
    return level;
}

// Writes without checking: a level with a wrong size or ID is saved as it stands and refused when
// FromJson reads it back.
json LevelInfoLoader::ToJson(const LevelInfo& level) {
    json rows = json::array();
    for (const auto& row : level.board.rows) {
        json cells = json::array();
        for (const auto owner : row.row)
            cells.push_back(static_cast<int>(owner));
        // The doubled braces make an object with the key "row"; a single pair would become a
        // two-element array.
        rows.push_back({{"row", cells}});
    }
    return {{"levelID", level.levelID},
            {"aIDifficulty", static_cast<int>(level.aIDifficulty)},
            {"board",
             {{"rowsCount", level.board.rowsCount}, {"colsCount", level.board.colsCount}, {"rows", rows}}}};
}

std::vector<LevelInfo> LevelInfoLoader::LoadAll(std::string_view folder, int rowsCount, int colsCount) {
    using engine::platform::Resources;
    // Must be registered before the Load calls below. The size is captured by value, so the loader
    // does not depend on this call's parameters.
    Resources::RegisterLoader<LevelInfo>([rowsCount, colsCount](const json& data, const std::string&) {
        return FromJson(data, rowsCount, colsCount);
    });

    // Remembers which file took an ID, so the error about a duplicate can name both.
    std::map<int, std::string> taken;
    std::vector<LevelInfo> levels;
    const auto root = Resources::Root();
    for (const auto& file : Resources::ListJson(folder)) {
        const std::string relative = std::filesystem::relative(file, root).generic_string();
        auto level = Resources::Load<LevelInfo>(relative);
        if (!level)
            continue; // named by the resource loader
        // emplace keeps the existing entry, so the file listed first wins: if two files hold level
        // 3, the second is logged and skipped.
        if (const auto [it, fresh] = taken.emplace(level->levelID, relative); !fresh) {
            engine::Log::Error("[LevelInfoLoader] skipped {}: level {} is already {}", relative,
                               level->levelID, it->second);
            continue;
        }
        levels.push_back(std::move(*level));
    }
    // The order of the files need not be the order of the IDs.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const LevelInfo& a, const LevelInfo& b) { return a.levelID < b.levelID; });
    // IDs are unique and start at 1, so without gaps index i holds i + 1. With 1, 2, 4 index 2
    // holds 4 and the warning says from 2 to 4. The levels are kept, and just the first gap is
    // reported.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].levelID != static_cast<int>(i) + 1) {
            engine::Log::Warning("[LevelInfoLoader] the levels in {} skip from {} to {}", folder,
                                 i == 0 ? 0 : levels[i - 1].levelID, levels[i].levelID);
            break;
        }
    return levels;
}

} // namespace game
