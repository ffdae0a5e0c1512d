// Every automation script of the repository runs exactly as its header says. A script's header holds
// one line `# run: COMMAND`, a shell command from the repository's root that a reader can paste; the
// README quotes the same lines. Each script is run through that very line, in a folder that looks like
// the repository's root (build/bin/ is the build under test), with the temporary folders, the home and
// the data home of the test's own: a command that forgot its data folder, wrote outside the folders it
// was given or left a picture out fails here, and so does one whose script no longer passes.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(EDGEWISE_TEST_DATA_DIR).parent_path();
constexpr const char* RUN_PREFIX = "# run: ";
// The folders scripts are kept in, from the repository's root.
const char* const SCRIPT_FOLDERS[] = {"tests", "docs"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every *.script under the script folders, relative to the repository's root, in a stable order.
std::vector<std::string> AllScripts() {
    std::vector<std::string> scripts;
    for (const char* folder : SCRIPT_FOLDERS)
        for (const auto& entry : fs::recursive_directory_iterator(SOURCE_ROOT / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".script")
                scripts.push_back(fs::relative(entry.path(), SOURCE_ROOT).generic_string());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// The names a script's `screenshot NAME` commands write, with ".png" added as the program adds it.
std::vector<std::string> Pictures(const std::string& text) {
    std::vector<std::string> pictures;
    for (const std::string& line : Lines(text)) {
        const std::string command = "screenshot ";
        if (line.rfind(command, 0) != 0)
            continue;
        std::string name = line.substr(command.size());
        if (!fs::path(name).has_extension())
            name += ".png";
        pictures.push_back(name);
    }
    return pictures;
}

bool IsPng(const fs::path& file) {
    return ReadFile(file).compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// Files under `folder`, relative to it (symbolic links are not followed).
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory() || entry.is_symlink())
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ShellQuoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

class DocumentedScripts : public ::testing::TestWithParam<std::string> {
protected:
    fs::path dir;
    std::vector<std::string> links; // under root/, sorted

    void SetUp() override {
        std::string name = GetParam();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = fs::temp_directory_path() / ("edgewise-documented-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // root/ stands for the repository's root: the build under test, and the script folders as
        // folders of their own with a link to each file, so that a picture written into them (over a
        // committed one, say) is a file that was not there or a link replaced, never a changed source.
        fs::create_directories(dir / "root" / "build");
        fs::create_directory_symlink(fs::path(EDGEWISE_PROGRAM).parent_path(),
                                     dir / "root" / "build" / "bin");
        links = {"build/bin"};
        for (const char* folder : SCRIPT_FOLDERS) {
            fs::create_directory(dir / "root" / folder);
            for (const auto& entry : fs::recursive_directory_iterator(SOURCE_ROOT / folder)) {
                const fs::path relative = entry.path().lexically_relative(SOURCE_ROOT);
                if (entry.is_directory()) {
                    fs::create_directory(dir / "root" / relative);
                } else {
                    fs::create_symlink(entry.path(), dir / "root" / relative);
                    links.push_back(relative.generic_string());
                }
            }
        }
        std::sort(links.begin(), links.end());
        for (const char* folder : {"tmp", "home", "data-home", "pictures"})
            fs::create_directories(dir / folder);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(DocumentedScripts, RunAsTheirHeaderSays) {
    const std::string script = GetParam();
    const std::string text = ReadFile(SOURCE_ROOT / script);
    std::vector<std::string> runs;
    for (const std::string& line : Lines(text))
        if (line.rfind(RUN_PREFIX, 0) == 0)
            runs.push_back(line.substr(std::string(RUN_PREFIX).size()));
    ASSERT_EQ(runs.size(), 1u) << script << " needs exactly one line starting \"" << RUN_PREFIX << "\"";
    const std::string& run = runs.front();
    // It runs this script, from the build a reader has after scripts/build.
    EXPECT_NE(run.find("build/bin/edgewise "), std::string::npos) << run;
    EXPECT_NE(run.find("--script " + script), std::string::npos) << run;

    // The line as written, by the shell a reader types it into. SCREENSHOTS is where scripts/screenshots
    // asks for the pictures; the temporary folders, the home and the data home are the test's.
    std::ofstream(dir / "run.sh") << run << "\n";
    const std::string command =
        "cd " + ShellQuoted(dir / "root") + " && env TMPDIR=" + ShellQuoted(dir / "tmp") +
        " HOME=" + ShellQuoted(dir / "home") + " XDG_DATA_HOME=" + ShellQuoted(dir / "data-home") +
        " SCREENSHOTS=" + ShellQuoted(dir / "pictures") + " bash " + ShellQuoted(dir / "run.sh") + " >" +
        ShellQuoted(dir / "out") + " 2>" + ShellQuoted(dir / "err");
    const int raw = std::system(command.c_str());
    const std::string out = ReadFile(dir / "out");
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << run << "\n" << out << ReadFile(dir / "err");
    EXPECT_NE(out.find("script " + script + ": ok ("), std::string::npos) << out;

    // Every picture, whole, where it was asked for, and nothing else written there.
    const std::vector<std::string> pictures = Pictures(text);
    for (const std::string& picture : pictures)
        EXPECT_TRUE(IsPng(dir / "pictures" / picture)) << picture;
    std::vector<std::string> expected = pictures;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesUnder(dir / "pictures"), expected);
    // Nothing written into the folder it was run from, and the reader's own profile untouched.
    EXPECT_EQ(FilesUnder(dir / "root"), links);
    for (const std::string& link : links)
        EXPECT_TRUE(fs::is_symlink(dir / "root" / link)) << link << " was written over";
    EXPECT_EQ(FilesUnder(dir / "data-home"), std::vector<std::string>{}) << run;
}

INSTANTIATE_TEST_SUITE_P(, DocumentedScripts, ::testing::ValuesIn(AllScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             name.resize(name.size() - std::string(".script").size());
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The search itself: the scripts of both folders are found (a wrong root would find none and run
// nothing). The README quotes each picture script's line as it is and shows every picture it draws, and
// every committed picture is drawn by one of them, so that scripts/screenshots redraws them all.
TEST(DocumentedScriptsSearch, FindsTheTestAndPictureScripts) {
    const std::vector<std::string> scripts = AllScripts();
    for (const char* known : {"tests/app/pvp-win.script", "docs/screenshots/match.script"})
        EXPECT_NE(std::find(scripts.begin(), scripts.end(), known), scripts.end()) << known;
    const std::string readme = ReadFile(SOURCE_ROOT / "README.md");
    std::vector<std::string> drawn;
    for (const std::string& script : scripts)
        if (script.rfind("docs/screenshots/", 0) == 0)
            for (const std::string& picture : Pictures(ReadFile(SOURCE_ROOT / script)))
                drawn.push_back(picture);
    for (const auto& entry : fs::directory_iterator(SOURCE_ROOT / "docs" / "screenshots")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png")
            continue;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end())
            << "no picture script draws docs/screenshots/" << name;
    }
    for (const std::string& script : scripts) {
        if (script.rfind("docs/", 0) != 0)
            continue;
        const std::string text = ReadFile(SOURCE_ROOT / script);
        for (const std::string& line : Lines(text)) {
            if (line.rfind(RUN_PREFIX, 0) == 0) {
                EXPECT_TRUE(readme.find(line.substr(std::string(RUN_PREFIX).size())) != std::string::npos)
                    << "the README does not quote the command of " << script;
            }
        }
        for (const std::string& picture : Pictures(text))
            EXPECT_TRUE(readme.find("docs/screenshots/" + picture) != std::string::npos)
                << script << " draws " << picture << ", which the README does not show";
    }
}

} // namespace
