/*
 * Supplies made-up opponent names from a JSON file that is read once and then kept in memory for
 * the whole program. Load can fill the pool ahead of time; otherwise the first request for names
 * reads the default path. The file is checked in full before the pool changes, and the draw relies
 * on what those checks guarantee. Every problem found in the file is reported as a
 * std::runtime_error naming the path.
 */
#include "game/core/OpponentsNicknameDatabase.h"

#include "engine/core/ProgramFolders.h"
#include "game/core/Randomizer.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <unordered_set>

namespace game {
namespace {

// An empty optional means that nothing has been loaded yet. The reference lets Load fill the same
// object that GetNicknames reads.
std::optional<std::vector<std::string>>& Pool() {
    static std::optional<std::vector<std::string>> pool;
    return pool;
}

// ASCII only: pool entries are ASCII letters, so a name with other characters can never match one anyway.
std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Plain range checks keep the answer independent of the locale, and a byte outside ASCII is simply
// refused.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<std::string> ReadPool(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(fmt::format("Opponent nicknames: cannot open {}", path.string()));
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw std::runtime_error(
            fmt::format("Opponent nicknames: {} is not valid JSON: {}", path.string(), error.what()));
    }
    // Must come before the size check, because size() also counts the members of a JSON object.
    if (!json.is_array()) {
        throw std::runtime_error(
            fmt::format("Opponent nicknames: {} must hold a JSON array of texts", path.string()));
    }
    // At least two distinct entries, so that a draw that must differ from the player's name always ends.
    if (json.size() < 2) {
        throw std::runtime_error(fmt::format(
            "Opponent nicknames: {} holds {} nicknames, at least 2 are needed", path.string(), json.size()));
    }

    std::vector<std::string> pool;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_string()) {
            throw std::runtime_error(
                fmt::format("Opponent nicknames: {} entry {} is not a text", path.string(), i));
        }
        const auto nickname = json[i].get<std::string>();
        // size() counts bytes, which equals letters here since only ASCII passes: "Maria" (5) is
        // accepted, "Anna" (4) is not.
        if (nickname.size() < 5 || nickname.size() > 9 ||
            !std::all_of(nickname.begin(), nickname.end(), IsAsciiLetter)) {
            throw std::runtime_error(fmt::format(
                "Opponent nicknames: {} entry {} \"{}\" must be 5 to 9 letters", path.string(), i, nickname));
        }
        // The set holds lower-case keys while the pool keeps the spelling of the file, so "Maria"
        // followed by "MARIA" is refused.
        if (!seen.insert(ToLowerAscii(nickname)).second) {
            throw std::runtime_error(
                fmt::format("Opponent nicknames: {} entry {} \"{}\" repeats an earlier one (ignoring case)",
                            path.string(), i, nickname));
        }
        pool.push_back(nickname);
    }
    return pool;
}

} // namespace

std::filesystem::path OpponentsNicknameDatabase::GetDefaultPath() {
    return engine::ProgramFolders::Assets() / FILE_NAME;
}

void OpponentsNicknameDatabase::Load(const std::filesystem::path& path) {
    // ReadPool throws before the assignment happens, so a bad file leaves an earlier pool as it
    // was.
    Pool() = ReadPool(path);
}

const std::vector<std::string>& OpponentsNicknameDatabase::GetNicknames() {
    // After a failed load the pool is still empty, so the next call tries the file again.
    if (!Pool()) {
        Load(GetDefaultPath());
    }
    return *Pool();
}

std::string OpponentsNicknameDatabase::GetRandomNickname(std::string_view playerName) {
    const auto& nicknames = GetNicknames();
    const std::string player = ToLowerAscii(playerName);
    // Entries are distinct ignoring case, so at most one can equal the player's name: the loop ends.
    std::string nickname;
    // A rejected name costs another draw from Randomizer, so the number of draws can vary with the
    // player's name.
    do {
        nickname = Randomizer::GetRandomElement(nicknames);
    } while (ToLowerAscii(nickname) == player);
    return nickname;
}

} // namespace game
