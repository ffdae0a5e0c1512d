// Layers point down only: each folder's sources include nothing from the layers above them. The check
// reads the quoted #include lines of the source tree itself.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(EDGEWISE_TEST_DATA_DIR).parent_path();

struct Rule {
    std::string folder;               // scanned recursively, relative to the source root
    std::vector<std::string> banned;  // include prefixes the folder must not use
    std::vector<std::string> allowed; // prefixes allowed despite a banned one (a file or a folder)
};

// Every "folder/file: #include" that breaks the rule.
std::vector<std::string> Violations(const Rule& rule) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_ROOT / rule.folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include))
                continue;
            const std::string target = m[1];
            bool banned = false;
            for (const auto& prefix : rule.banned)
                banned = banned || target.starts_with(prefix);
            for (const auto& ok : rule.allowed)
                banned = banned && !target.starts_with(ok);
            if (banned)
                found.push_back(fs::relative(entry.path(), SOURCE_ROOT).string() + ": " + target);
        }
    }
    return found;
}

// The game from the bottom: the rules core; the shell (the base of every screen and window, popups,
// widgets, the back key); then the features, each on those below it: the outside services, audio, the
// profile, the match, the online client; on top the menu's screens, which join them.
const std::vector<std::string> GAME_LAYERS{"core",    "shell", "services", "audio",
                                           "profile", "match", "online",   "menu"};

// Each game layer's rule bans the layers above it.
std::vector<Rule> GameLayerRules() {
    std::vector<Rule> rules;
    for (size_t i = 1; i < GAME_LAYERS.size(); ++i) {
        Rule rule{"game/" + GAME_LAYERS[i], {}, {}};
        for (size_t above = i + 1; above < GAME_LAYERS.size(); ++above)
            rule.banned.push_back("game/" + GAME_LAYERS[above] + "/");
        rules.push_back(rule);
    }
    return rules;
}

TEST(IncludeLayersTest, EveryGameFolderHasItsPlaceInTheOrder) {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(SOURCE_ROOT / "game"))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    std::vector<std::string> layers = GAME_LAYERS;
    std::sort(folders.begin(), folders.end());
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(folders, layers);
}

TEST(IncludeLayersTest, EachLayerIncludesOnlyTheLayersBelowIt) {
    std::vector<Rule> rules{
        // The rules stay plain C++: of the engine only two header-only, standard-only headers (the value
        // types and the finder of the shipped folders).
        {"game/core",
         {"engine/", "game/", "app/"},
         {"engine/core/Math.h", "engine/core/ProgramFolders.h", "game/core/"}},
        {"game", {"app/"}, {}},
        {"engine", {"game/", "app/"}, {}},
        // The online service knows nothing of the game it serves: it runs on its own, as its own program.
        {"backend", {"game/", "engine/", "app/"}, {}},
        // The engine from the bottom: the scene core; physics and tweens on it; the interface model on
        // those; platform services on the core; the renderer on top draws the scene and the interface.
        {"engine/core",
         {"engine/physics/", "engine/tween/", "engine/ui/", "engine/platform/", "engine/render/"},
         {}},
        {"engine/physics", {"engine/ui/", "engine/platform/", "engine/render/"}, {}},
        {"engine/tween", {"engine/ui/", "engine/platform/", "engine/render/"}, {}},
        {"engine/ui", {"engine/platform/", "engine/render/"}, {}},
        {"engine/platform", {"engine/physics/", "engine/tween/", "engine/ui/", "engine/render/"}, {}},
    };
    for (const Rule& rule : GameLayerRules())
        rules.push_back(rule);
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.folder);
        EXPECT_TRUE(fs::is_directory(SOURCE_ROOT / rule.folder));
        EXPECT_EQ(Violations(rule), std::vector<std::string>{});
    }
}

} // namespace
