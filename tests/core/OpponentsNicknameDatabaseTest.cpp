/*
 * Checks the pool of opponent nicknames: the content of the shipped file, the random draw that
 * avoids the player's own name, and the errors for unusable files. The pool is static state shared
 * by the whole process, so the fixture reloads the shipped file before and after each test. Tests
 * that need another pool write a temporary JSON file through the fixture and load it. A load that
 * fails must leave the earlier pool in place.
 */
#include "game/core/OpponentsNicknameDatabase.h"

#include "game/core/Randomizer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

using game::OpponentsNicknameDatabase;

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class OpponentsNicknameDatabaseTest : public ::testing::Test {
protected:
    // Every test starts from the pool the game ships, whatever an earlier test loaded.
    void SetUp() override { OpponentsNicknameDatabase::Load(OpponentsNicknameDatabase::GetDefaultPath()); }
    // Runs even when an ASSERT ends the test early, so a pool loaded from a temporary file does
    // not leak into later tests and the files do not pile up.
    void TearDown() override {
        OpponentsNicknameDatabase::Load(OpponentsNicknameDatabase::GetDefaultPath());
        for (const auto& file : _files) {
            std::filesystem::remove(file);
        }
    }

    // The process id in the name keeps test processes running side by side from overwriting each
    // other's files. The stream is a temporary, destroyed at the end of its statement, so the
    // content is flushed and closed before the path is handed to Load.
    std::filesystem::path Write(const std::string& name, const std::string& content) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("edgewise-nicknames-" + std::to_string(::getpid()) + "-" + name + ".json");
        std::ofstream(path) << content;
        _files.push_back(path);
        return path;
    }

private:
    std::vector<std::filesystem::path> _files;
};

} // namespace

TEST_F(OpponentsNicknameDatabaseTest, ShippedPoolFollowsThePoolRules) {
    const auto& pool = OpponentsNicknameDatabase::GetNicknames();
    ASSERT_EQ(pool.size(), 107u);

    std::set<std::string> lowered;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const std::string& nickname = pool[i];
        EXPECT_GE(nickname.size(), 5u) << nickname;
        EXPECT_LE(nickname.size(), 9u) << nickname;
        EXPECT_TRUE(std::all_of(nickname.begin(), nickname.end(), [](unsigned char c) {
            return std::isalpha(c);
        })) << nickname;
        const bool capitalised = std::isupper(static_cast<unsigned char>(nickname[0])) &&
                                 Lower(nickname.substr(1)) == nickname.substr(1);
        // Position matters in the shipped file: entries 0 to 16 are capitalised names and those
        // from 17 on are all lower case. Adding a name to the first group means changing this
        // bound, the search offset below and the expected size of 107.
        if (i < 17) {
            EXPECT_TRUE(capitalised) << "given name " << i << ": " << nickname;
        } else {
            EXPECT_EQ(Lower(nickname), nickname) << "invented word " << i;
        }
        lowered.insert(Lower(nickname));
    }
    // A set drops duplicates, so it reaches the pool's size only if no two nicknames match in
    // lower case.
    EXPECT_EQ(lowered.size(), 107u) << "nicknames repeat when case is ignored";
    for (const char* word : {"usowon", "taldotu", "gadripra", "tinaneenc", "oweno"}) {
        EXPECT_NE(std::find(pool.begin() + 17, pool.end(), word), pool.end()) << word;
    }
}

TEST_F(OpponentsNicknameDatabaseTest, NeverDrawsThePlayersNameInAnyCase) {
    game::Randomizer::SetSeed(9);
    for (const char* player : {"usowon", "USOWON", "UsoWon", "oliver"}) {
        // With 107 names, one draw would rarely hit the player's by chance; 3000 draws make a
        // missing exclusion practically certain to show.
        for (int i = 0; i < 3000; ++i) {
            ASSERT_NE(Lower(OpponentsNicknameDatabase::GetRandomNickname(player)), Lower(player)) << player;
        }
    }
}

TEST_F(OpponentsNicknameDatabaseTest, DrawsComeFromTheWholePool) {
    game::Randomizer::SetSeed(10);
    const auto& pool = OpponentsNicknameDatabase::GetNicknames();
    std::set<std::string> seen;
    for (int i = 0; i < 5000; ++i) {
        // "Player 1" holds a space and a digit, so it equals no pool entry and excludes none. All
        // 107 names can then turn up, each about 47 times in 5000 draws if they are equally
        // likely.
        const auto nickname = OpponentsNicknameDatabase::GetRandomNickname("Player 1");
        ASSERT_NE(std::find(pool.begin(), pool.end(), nickname), pool.end()) << nickname;
        seen.insert(nickname);
    }
    EXPECT_EQ(seen.size(), pool.size());
}

TEST_F(OpponentsNicknameDatabaseTest, TwoEntryPoolAvoidsThePlayer) {
    OpponentsNicknameDatabase::Load(Write("two", R"(["Alpha", "bravo"])"));
    // Excluding "Alpha" regardless of case leaves a single candidate, so the answer must hold for
    // whatever state the generator is in and no seed is set.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(OpponentsNicknameDatabase::GetRandomNickname("ALPHA"), "bravo");
    }
}

TEST_F(OpponentsNicknameDatabaseTest, BadFilesAreClearErrorsAndKeepThePool) {
    struct Case {
        const char* name;
        std::string content;
        const char* fault;
    };
    // Each row breaks one rule and names a fragment the message must contain. The lengths lie just
    // outside the limits, with 4 and 10 letters, while "abc12" has a valid length and fails only
    // for its digits.
    const std::vector<Case> cases = {
        {"not-json", "[\"usowon\",", "not valid JSON"},
        {"object", R"({"names": ["usowon", "oweno"]})", "JSON array"},
        {"one", R"(["usowon"])", "at least 2"},
        {"number", R"(["usowon", 12])", "not a text"},
        {"short", R"(["usowon", "abcd"])", "5 to 9 letters"},
        {"long", R"(["usowon", "abcdefghij"])", "5 to 9 letters"},
        {"digit", R"(["usowon", "abc12"])", "5 to 9 letters"},
        {"repeat", R"(["usowon", "UsoWon"])", "repeats"},
    };
    for (const auto& c : cases) {
        // A try block rather than EXPECT_THROW, because the message has to be inspected as well as
        // the type.
        try {
            OpponentsNicknameDatabase::Load(Write(c.name, c.content));
            ADD_FAILURE() << c.name << ": expected an error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos)
                << c.name << ": " << error.what();
        }
        // The count is still that of the shipped pool, which shows that the rejected file replaced
        // nothing.
        EXPECT_EQ(OpponentsNicknameDatabase::GetNicknames().size(), 107u) << c.name;
    }
    const auto missing = std::filesystem::temp_directory_path() / "edgewise-no-such-nicknames.json";
    EXPECT_THROW(OpponentsNicknameDatabase::Load(missing), std::runtime_error);
}
