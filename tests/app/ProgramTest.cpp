// The edgewise program as a user runs it: scripts, the message without a display, bad input, the
// screenshot, the exported sounds and the timing lines.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              (std::string("edgewise-app-test-") + info->name() + "-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program in the test's folder with its own data folder; `environment` prefixes the
    // command (env ...).
    ProgramRun Start(const std::string& arguments, const std::string& environment = "") {
        const std::string command = "cd '" + dir.string() + "' && " + environment + " '" + EDGEWISE_PROGRAM +
                                    "' --data-dir '" + (dir / "data").string() + "' " + arguments + " >'" +
                                    (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"), ReadFile(dir / "err")};
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    static std::string Source(const std::string& relative) {
        return (fs::path(EDGEWISE_TEST_DATA_DIR) / relative).string();
    }
};

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {be32(16), be32(20)};
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineAndExitsWithTwo) {
    const ProgramRun run = Start("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST_F(ProgramTest, TheGalleryAndStartUpScriptsPass) {
    for (const char* args : {"--headless --gallery --script '%s/app/gallery.script'",
                             "--headless --script '%s/app/startup.script'"}) {
        std::string arguments = args;
        arguments.replace(arguments.find("%s"), 2, EDGEWISE_TEST_DATA_DIR);
        const ProgramRun run = Start(arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
        EXPECT_NE(run.out.find(": ok ("), std::string::npos) << run.out;
    }
    // The gallery script's screenshot command wrote its picture.
    EXPECT_EQ(PngSize(ReadFile(dir / "gallery-art-scrolled.png")), std::make_pair(1080u, 1920u));
}

TEST_F(ProgramTest, AFailedExpectationStopsTheScriptWithItsLineAndStatusOne) {
    const fs::path script = Write("bad.script", "wait 2 frames\n"
                                                "expect-text Gallery/Title \"Galery\"\n"
                                                "screenshot never.png\n");
    const ProgramRun run = Start("--headless --gallery --script '" + script.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find("line 2 (expect-text Gallery/Title \"Galery\"): expected \"Galery\", found \"Gallery\""),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "never.png"));

    const fs::path missing = Write("missing.script", "tap Gallery/Widgets/Buttons/Primery\n");
    const ProgramRun tap = Start("--headless --gallery --script '" + missing.string() + "'");
    EXPECT_EQ(tap.status, 1);
    EXPECT_NE(tap.err.find("nearest existing path: 'Gallery/Widgets/Buttons'"), std::string::npos) << tap.err;
}

TEST_F(ProgramTest, BadInputIsNamedAndExitsWithTwo) {
    Write("malformed.script", "wait 2 frames\njump 3\n");
    Write("bad.json", "{\"backend_url\": \"embedded\", \"no_such_setting\": \"1\"}");
    struct Case {
        std::string arguments;
        std::string mentions;
    } cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --frames 0", "--frames"},
        {"--headless --frames 5 --seconds 2", "excludes"},
        {"--headless --frames 1 --size 10", "WxH"},
        {"--headless --frames 1 --size 0x20", "WxH"},
        {"--headless", "--seconds, --frames"},
        {"--headless --frames 1 --set no_such_setting=1", "unknown setting 'no_such_setting'"},
        {"--headless --frames 1 --set broken", "key=value"},
        {"--headless --frames 1 --set encrypted_store_salt=short", "encrypted_store_salt"},
        {"--headless --frames 1 --config bad.json", "no_such_setting"},
        {"--headless --frames 1 --config nowhere.json", "nowhere.json"},
        {"--headless --script nowhere.script", "nowhere.script"},
        {"--headless --script malformed.script", "line 2"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Start(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

TEST_F(ProgramTest, HeadlessRunsStopOnTimeAndWriteTheLastFrame) {
    const ProgramRun run =
        Start("--headless --frames 3 --size 540x960 --screenshot shot.png --print-timings");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(ReadFile(dir / "shot.png")), std::make_pair(540u, 960u));
    for (const char* line :
         {"timing: first-frame ", "timing: game-scene-first-frame not reached", "timing: peak-memory "})
        EXPECT_NE(run.out.find(line), std::string::npos) << run.out;

    // Five seconds of game time reach the game scene; its figures are printed.
    const ProgramRun longer = Start("--headless --seconds 5.5 --size 270x480 --print-timings");
    ASSERT_EQ(longer.status, 0) << longer.err;
    EXPECT_NE(longer.out.find("timing: game-scene-build-to-frame "), std::string::npos) << longer.out;
    EXPECT_NE(longer.out.find(" s wall, at 4."), std::string::npos) << longer.out;
}

TEST_F(ProgramTest, TheWindowedLoopRunsOnADriverAskedForByName) {
    // SDL's offscreen driver stands in for a display when asked for by name. SDL's software renderer
    // (the one a machine without graphics acceleration gets) keeps GL drivers, whose unloaded modules the
    // leak checker cannot tell apart, out of the sanitizer build.
    const std::string window =
        "env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0";
    const ProgramRun run = Start("--frames 20 --screenshot window.png", window + " SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(ReadFile(dir / "window.png")), std::make_pair(540u, 960u));
    EXPECT_EQ(run.err.find("no sound"), std::string::npos) << "the mixer did not open:\n" << run.err;

    // Whatever the sound system says while failing to open stays out of the terminal: one warning does.
    const ProgramRun withSystemAudio = Start("--frames 5", window);
    ASSERT_EQ(withSystemAudio.status, 0) << withSystemAudio.err;
    EXPECT_EQ(withSystemAudio.err.find("ALSA lib"), std::string::npos) << withSystemAudio.err;
}

TEST_F(ProgramTest, ExportsEveryClipAsWav) {
    const ProgramRun run = Start("--export-sounds sounds");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* clip :
         {"PositiveClick1", "PositiveClick2", "NegativeClick", "GameWin", "GameLost", "DropPiece", "Music"}) {
        const std::string wav = ReadFile(dir / "sounds" / (std::string(clip) + ".wav"));
        ASSERT_GT(wav.size(), 44u) << clip;
        EXPECT_EQ(wav.substr(0, 4), "RIFF") << clip;
        EXPECT_EQ(wav.substr(8, 4), "WAVE") << clip;
        EXPECT_NE(run.out.find(clip), std::string::npos) << run.out;
    }
}

} // namespace
