// The game run as a user runs it, on an assets folder whose token presets are partly broken: it still
// starts, names each bad file, and offers the skins it could read.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

// Both runs in the test work on a private copy of the assets, in a temporary folder named after
// the process ID, so the shipped files stay untouched and parallel test processes do not share a
// folder.
class SkinsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("edgewise-skins-program-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        assets = dir / "assets";
        fs::copy(EDGEWISE_ASSETS_DIR, assets, fs::copy_options::recursive);
        // Opening the file for writing truncates the copied preset, and the object's closing brace
        // is left out, so the text is not valid JSON.
        std::ofstream(assets / "TokensPresets" / "05-GrapeToken.json")
            << R"({"id": "GrapeToken", "cost": 500)";
        fs::remove(assets / "TokensPresets" / "01-YellowToken.json");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program's exit status; its error output in `err`.
    int Run(const std::string& arguments) {
        // The paths are in single quotes so that spaces in them survive the shell, while the
        // arguments are left bare and split into words. The cd lets a script be given by its bare
        // file name.
        const std::string command = "cd '" + dir.string() + "' && '" + EDGEWISE_PROGRAM + "' --data-dir '" +
                                    (dir / "data").string() + "' --assets '" + assets.string() + "' " +
                                    arguments + " >'" + (dir / "out").string() + "' 2>'" +
                                    (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        // Each run overwrites this file, so err holds the messages of the latest run only.
        std::ifstream in(dir / "err");
        std::stringstream text;
        text << in.rdbuf();
        err = text.str();
        // std::system returns a wait status, not an exit code: an exit with 1 arrives as 256 on
        // Linux, and WEXITSTATUS turns it back into 1. A shell that did not exit normally gives
        // -1.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir, assets;
    std::string err;
};

TEST_F(SkinsProgramTest, TheGameStartsAndTheSkinsScreenShowsTheSkinsThatCouldBeRead) {
    // Past the splash into the game scene, which reads the skins.
    EXPECT_EQ(Run("--headless --seconds 5"), 0) << err;
    EXPECT_NE(err.find("05-GrapeToken.json"), std::string::npos) << err;
    EXPECT_NE(err.find("no token preset with ID \"YellowToken\""), std::string::npos) << err;

    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before Run starts the program.
    std::ofstream(dir / "skins.script")
        << "wait 2 frames\n"
           "tap Gallery/SkinsButton\n"
           "expect-visible SkinsCanvas/TokensSelectionScreen/Grid/PremiumToken\n"
           "expect-text SkinsCanvas/TokensSelectionScreen/Grid/OceanToken/BuyButton "
           "\"250 [Crystals]\"\n";
    EXPECT_EQ(Run("--headless --gallery --script skins.script"), 0) << err;
    std::ofstream(dir / "grape.script")
        << "tap Gallery/SkinsButton\n"
           "expect-visible SkinsCanvas/TokensSelectionScreen/Grid/GrapeToken\n";
    // The script's expectation has to fail here, because the unreadable preset gets no tile.
    // Checking for exactly 1 keeps a crash, which the shell reports as 128 plus the signal number,
    // from passing as that failure.
    EXPECT_EQ(Run("--headless --gallery --script grape.script"), 1) << "the broken skin is not offered";
}

TEST(SkinsFromTheMenuTest, TheMenuOpensTheSkinsScreenAndItsBackButtonReturns) {
    const fs::path dir = fs::temp_directory_path() / ("edgewise-skins-menu-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command = "cd '" + dir.string() + "' && '" + EDGEWISE_PROGRAM +
                                "' --headless --set tutorial_on_first_start=false --data-dir '" +
                                (dir / "data").string() + "' --script '" + EDGEWISE_TEST_DATA_DIR +
                                "/app/skins.script' >'" + (dir / "out").string() + "' 2>&1";
    // Both output streams go to one file, so a failed check can print everything the program said.
    const int raw = std::system(command.c_str());
    std::ifstream in(dir / "out");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << text.str();
    fs::remove_all(dir);
}

} // namespace
} // namespace game
