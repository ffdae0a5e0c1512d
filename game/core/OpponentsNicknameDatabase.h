#pragma once
// The built-in pool of nicknames a ranked opponent goes by. It is content (assets/OpponentNicknames.json,
// a JSON array of texts) read once, on first use or when the game points at its assets folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class OpponentsNicknameDatabase {
public:
    static constexpr std::string_view FILE_NAME = "OpponentNicknames.json";

    OpponentsNicknameDatabase() = delete;

    // Reads the pool from a file, replacing any pool read before. A missing file, bad JSON or a pool
    // that breaks the pool rules (at least two entries, each 5 to 9 ASCII letters, all distinct even
    // ignoring case) is std::runtime_error naming the file and the fault; the previous pool then stays.
    static void Load(const std::filesystem::path& path);

    // The pool, read from the build's assets folder on first use when Load was not called.
    static const std::vector<std::string>& GetNicknames();

    // A uniform draw from the pool, drawn again while it equals playerName ignoring case.
    static std::string GetRandomNickname(std::string_view playerName);

    // Where the pool is read from by default: <assets>/OpponentNicknames.json.
    static std::filesystem::path GetDefaultPath();
};

} // namespace game
