// The installed game: `cmake --install` into a fresh prefix gives a program that starts from
// PREFIX/games with its assets and settings, from any working folder, and draws what the build draws.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstallTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("edgewise-install-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "elsewhere");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a shell command from a working folder that holds no game files; its status and stderr.
    std::pair<int, std::string> Run(const std::string& command) {
        const std::string line = "cd '" + (dir / "elsewhere").string() + "' && " + command + " >'" +
                                 (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int raw = std::system(line.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out") + Slurp(dir / "err")};
    }
    std::pair<int, std::string> Game(const fs::path& program, const std::string& arguments) {
        std::ostringstream command;
        command << "'" << program.string() << "' --data-dir '" << (dir / "data").string() << "' "
                << arguments;
        return Run(command.str());
    }
};

TEST_F(InstallTest, TheInstalledGameStartsWithItsAssetsAndSettings) {
    const fs::path prefix = dir / "prefix";
    // `cmake --install` always lists what it installed in the build tree; the developer's own list
    // (from an install of theirs) is put back as it was, and none is left by the test.
    const fs::path manifest = fs::path(EDGEWISE_BUILD_DIR) / "install_manifest.txt";
    const bool hadManifest = fs::exists(manifest);
    const std::string ownManifest = hadManifest ? Slurp(manifest) : "";
    const auto [installed, installLog] =
        Run("'" EDGEWISE_CMAKE "' --install '" EDGEWISE_BUILD_DIR "' --prefix '" + prefix.string() + "'");
    const std::string listed = Slurp(manifest);
    if (hadManifest)
        std::ofstream(manifest, std::ios::binary) << ownManifest;
    else
        fs::remove(manifest);
    ASSERT_EQ(installed, 0) << installLog;
    EXPECT_NE(listed.find((prefix / "games" / "edgewise").string()), std::string::npos) << listed;
    const fs::path program = prefix / "games" / "edgewise";
    ASSERT_TRUE(fs::is_regular_file(program)) << installLog;
    EXPECT_TRUE(fs::is_regular_file(prefix / "games" / "edgewise-cli"));
    EXPECT_FALSE(fs::exists(prefix / "games" / "edgewise-source-tree"))
        << "the build's pointer is not shipped";

    const std::string frames = "--headless --frames 30 --size 540x960 --screenshot ";
    const auto [status, log] = Game(program, frames + "'" + (dir / "installed.png").string() + "'");
    ASSERT_EQ(status, 0) << log;
    const fs::path share = prefix / "share" / "edgewise";
    EXPECT_NE(log.find("assets " + (share / "assets").string() + ", settings file " +
                       (share / "config" / "edgewise.json").string()),
              std::string::npos)
        << log;
    for (const char* missing : {"placeholder", "Resources:"})
        EXPECT_EQ(log.find(missing), std::string::npos) << "a sprite or a file is missing:\n" << log;
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;

    // The same frames from the build tree: byte for byte the same picture, so the same files were read.
    const auto [built, builtLog] = Game(EDGEWISE_PROGRAM, frames + "'" + (dir / "built.png").string() + "'");
    ASSERT_EQ(built, 0) << builtLog;
    const std::string picture = Slurp(dir / "installed.png");
    EXPECT_GT(picture.size(), 1000u);
    EXPECT_TRUE(picture == Slurp(dir / "built.png")) << "the installed game draws another start screen";

    // A copy of the program with no shipped folders beside it says what is missing; --assets and
    // --config then point it at them.
    fs::create_directories(dir / "loose");
    fs::copy_file(program, dir / "loose" / "edgewise");
    const auto [lost, lostLog] =
        Game(dir / "loose" / "edgewise", frames + "'" + (dir / "x.png").string() + "'");
    EXPECT_EQ(lost, 2) << lostLog;
    EXPECT_NE(lostLog.find("no assets folder"), std::string::npos) << lostLog;
    EXPECT_NE(lostLog.find("--assets DIR"), std::string::npos) << lostLog;
    const auto [missing, missingLog] =
        Game(dir / "loose" / "edgewise", "--assets nowhere " + frames + "x.png");
    EXPECT_EQ(missing, 2) << missingLog;
    EXPECT_NE(missingLog.find("--assets nowhere is not a folder"), std::string::npos) << missingLog;
    const auto [pointed, pointedLog] =
        Game(dir / "loose" / "edgewise", "--assets '" + (share / "assets").string() + "' --config '" +
                                             (share / "config" / "edgewise.json").string() + "' " + frames +
                                             "'" + (dir / "pointed.png").string() + "'");
    ASSERT_EQ(pointed, 0) << pointedLog;
    EXPECT_TRUE(Slurp(dir / "pointed.png") == picture);
}

} // namespace
