// Runs the real desktop host headless on scripts, in a temporary data folder, and
// checks what it leaves behind: screenshots, scene dumps, exit codes and messages.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEnd.h"

namespace fs = std::filesystem;

namespace {

// Plays small text scripts on the game binary in a child process and judges it from outside. A
// test writes a script, run() builds a shell command around it and returns the exit code with the
// captured output, and the test then reads the pictures and JSON dumps from the folder it named.
// Runs within one test share the same data folder, so tests that compare two runs delete it in
// between. The pixel and tree helpers check that a frame has real content, not just that a file
// exists.
struct RunResult {
    // Stays -1 unless the command ended by a normal exit.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

using e2e::readFile;
const auto& quote = e2e::shellQuote;

class HostRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/onestroke-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path writeScript(const std::string& name, const std::string& text)
    {
        fs::path path = m_dir / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the game is started. An existing script of the same name is replaced.
        std::ofstream(path) << text;
        return path;
    }

    // Runs onestroke --headless with the script; shots land in outDir.
    RunResult run(const fs::path& script, const fs::path& outDir, const std::string& extra = "",
                  const std::string& environment = "")
    {
        fs::create_directories(outDir);
        // Kept between calls: what one run saves, the next one finds, unless the test removes the
        // folder.
        fs::create_directories(m_dir / "data");
        fs::path log = m_dir / "run.log";
        // The environment text goes in front of the program name, where the shell takes NAME=value
        // words as variables for this command alone. It and extra are inserted unquoted so that
        // they can hold several words; callers quote any paths in them.
        std::string command = environment + " SDL_AUDIODRIVER=dummy " +
                              quote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") +
                              " --headless --size 360x640 --lang zh --data-dir " + quote((m_dir / "data").string()) +
                              " --script " + quote(script.string()) + " --screenshot-dir " + quote(outDir.string()) +
                              " " + extra + " >" + quote(log.string()) + " 2>&1";
        int status = std::system(command.c_str());
        RunResult result;
        // std::system returns a wait status, not the exit code, so it has to be decoded; an end by
        // signal becomes -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readFile(log);
        return result;
    }

    fs::path m_dir;
};

// Counts pixels close to a colour in a PNG (and reports the image's size).
int countNear(const fs::path& png, SDL_Color want, int tolerance, int* width = nullptr, int* height = nullptr)
{
    // An unreadable file gives -1, distinct from 0 matching pixels, and leaves width and height
    // untouched.
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded)
        return -1;
    // Converting to one fixed 32-bit layout makes the shifts below hold whatever pixel format the
    // PNG was loaded in.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (width)
        *width = image->w;
    if (height)
        *height = image->h;
    int count = 0;
    for (int y = 0; y < image->h; ++y) {
        // pitch is the row length in bytes and may include padding, so the step is taken on a byte
        // pointer before the cast.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            Uint32 p = row[x];
            int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Each channel is compared separately and alpha is ignored. For 216, 15, 162 with
            // tolerance 40, red must be at least 176, green at most 55 and blue from 122 to 202.
            if (std::abs(r - want.r) <= tolerance && std::abs(g - want.g) <= tolerance &&
                std::abs(b - want.b) <= tolerance)
                ++count;
        }
    }
    SDL_FreeSurface(image);
    return count;
}

// A failed ASSERT returns only from the current call, so a bad node ends its own check while the
// parent's loop goes on to its siblings.
void expectNodeShape(const Json::Value& node)
{
    for (const char* key : {"class", "tag", "name", "texture", "text", "visible", "opacity", "box", "children"})
        ASSERT_TRUE(node.isMember(key)) << "missing \"" << key << "\" in " << node.toStyledString();
    ASSERT_TRUE(node["box"].isArray());
    ASSERT_EQ(node["box"].size(), 4u);
    ASSERT_TRUE(node["children"].isArray());
    for (const Json::Value& child : node["children"])
        expectNodeShape(child);
}

// Whether some node of the tree shows an image or a text.
bool treeShowsSomething(const Json::Value& node)
{
    // Depth first, stopping at the first node with a non-empty text or texture.
    if (!node["text"].asString().empty() || !node["texture"].asString().empty())
        return true;
    for (const Json::Value& child : node["children"])
        if (treeShowsSomething(child))
            return true;
    return false;
}

}  // namespace

TEST_F(HostRun, ShotAndDumpWriteTheFrameAndTheTree)
{
    fs::path script = writeScript("s.txt", "# first screen\nwait 1.0\nshot first\ndump first\n");
    RunResult result = run(script, m_dir / "out");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    int w = 0, h = 0;
    int rose = countNear(m_dir / "out/first.png", SDL_Color{216, 15, 162, 255}, 40, &w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    EXPECT_GT(rose, 50) << "the first scene shows rose text or images";

    Json::Value root;
    std::string errors;
    ASSERT_TRUE(e2e::readDump(m_dir / "out/first.json", root, &errors)) << errors;
    expectNodeShape(root);
    EXPECT_FALSE(root["children"].empty());
    EXPECT_TRUE(treeShowsSomething(root));
    EXPECT_TRUE(fs::exists(m_dir / "data/dral_0_2.db")) << "start-up copies the level pack into the data folder";
}

// The sound library is opened when the first sound plays, not when the program starts:
// with a file in its place that is no library, the game still starts, draws the same
// menu, says once that it goes on silently when a tap asks for a sound, and plays on.
TEST_F(HostRun, WithoutTheSoundLibraryTheGameStartsAndPlaysOnSilently)
{
    fs::create_directories(m_dir / "nolib");
    std::ofstream(m_dir / "nolib/libSDL2_mixer-2.0.so.0") << "no library\n";
    fs::path script = writeScript("s.txt", "wait 0.2\nshot menu\ntap 180 255\nwait 0.5\nshot levels\n");
    ASSERT_EQ(run(script, m_dir / "with").exitCode, 0);
    // The second run must start from a fresh data folder too, or saved state could make its
    // pictures differ.
    fs::remove_all(m_dir / "data");
    // The loader searches LD_LIBRARY_PATH ahead of the system folders, so opening the library by
    // name meets the text file.
    RunResult silent = run(script, m_dir / "without", "", "LD_LIBRARY_PATH=" + quote((m_dir / "nolib").string()));
    ASSERT_EQ(silent.exitCode, 0) << silent.output;
    const std::string line = "AudioPlayer: cannot open libSDL2_mixer-2.0.so.0";
    const size_t at = silent.output.find(line);
    EXPECT_NE(at, std::string::npos) << silent.output;
    // Searching again from one past the first hit finds any repeat.
    EXPECT_EQ(silent.output.find(line, at + 1), std::string::npos) << "said once";
    for (const char* name : {"menu.png", "levels.png"})
        EXPECT_EQ(readFile(m_dir / "with" / name), readFile(m_dir / "without" / name)) << name;
    // Guards the comparisons above: they would also hold if the tap did nothing, or if the files
    // were missing, since readFile gives "" for those.
    EXPECT_NE(readFile(m_dir / "with/menu.png"), readFile(m_dir / "with/levels.png")) << "the tap opened a page";
}

TEST_F(HostRun, BadLinesExitNonZeroNamingTheLine)
{
    struct Case {
        const char* script;
        const char* named;
    };
    const Case cases[] = {
        {"wait 0.1\njump 3 4\n", "line 2: jump 3 4"},
        {"tap 10\n", "line 1: tap 10"},
        {"wait 0.1\n\ndrag 0 0 10 10 zero\n", "line 3: drag 0 0 10 10 zero"},
        {"shot ../escape\n", "line 1: shot ../escape"},
        {"key home\n", "line 1: key home"},
        {"wait 0.1\ntext   \n", "line 2: text"},
        {"key enter\n", "line 1: key enter"},
    };
    for (const Case& c : cases) {
        fs::path script = writeScript("bad.txt", c.script);
        RunResult result = run(script, m_dir / "out");
        EXPECT_NE(result.exitCode, 0) << c.script;
        EXPECT_NE(result.output.find(c.named), std::string::npos) << "output: " << result.output;
    }
    // Shots go to m_dir/out, so "../escape" would have landed here, one level up.
    EXPECT_FALSE(fs::exists(m_dir / "escape.png"));
}

TEST_F(HostRun, BadOptionsExitNonZero)
{
    // The script itself is valid, so a failing exit can only come from the option under test.
    fs::path script = writeScript("s.txt", "wait 0.1\n");
    for (const char* extra : {"--size 12", "--lang fr", "--level one", "--frobnicate"}) {
        RunResult result = run(script, m_dir / "out", extra);
        EXPECT_NE(result.exitCode, 0) << extra;
    }
    RunResult missing = run(m_dir / "no-such-script.txt", m_dir / "out");
    EXPECT_NE(missing.exitCode, 0);
}

TEST_F(HostRun, SameScriptGivesTheSameFrames)
{
    fs::path script = writeScript("s.txt", "wait 0.25\nshot a\ntap 180 320\nwait 0.7\nshot b\n");
    ASSERT_EQ(run(script, m_dir / "one").exitCode, 0);
    // Progress or settings left by the first run would give the second a different starting point.
    fs::remove_all(m_dir / "data");
    ASSERT_EQ(run(script, m_dir / "two").exitCode, 0);
    for (const char* name : {"a.png", "b.png"}) {
        std::string first = readFile(m_dir / "one" / name);
        // Two missing files would both read as "" and compare equal, so emptiness is ruled out
        // first.
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, readFile(m_dir / "two" / name)) << name << " differs between runs";
    }
}

TEST_F(HostRun, TheDataFolderIsTheFlagThenTheVariableThenTheUsersShare)
{
    fs::path script = writeScript("s.txt", "wait 0.1\n");
    // Each case: the environment and flags it runs with, and where the player's copy
    // of the level pack must land.
    struct Case {
        // The expected folders are not created beforehand; the game has to make them, parents
        // included. The variables set to nothing in the first two cases hide values from the
        // tester's own environment.
        std::string environment, flags;
        fs::path expected;
    } cases[] = {
        {"HOME=" + quote((m_dir / "home").string()) + " XDG_DATA_HOME= ONESTROKE_DATA_DIR=", "",
         m_dir / "home/.local/share/onestroke"},
        {"XDG_DATA_HOME=" + quote((m_dir / "xdg").string()) + " ONESTROKE_DATA_DIR=", "", m_dir / "xdg/onestroke"},
        {"ONESTROKE_DATA_DIR=" + quote((m_dir / "variable").string()), "", m_dir / "variable"},
        {"ONESTROKE_DATA_DIR=" + quote((m_dir / "variable2").string()),
         "--data-dir " + quote((m_dir / "flag").string()), m_dir / "flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // Built here and not through run(), which passes --data-dir itself and would hide the
        // fallbacks.
        std::string command = "SDL_AUDIODRIVER=dummy " + c.environment + " " +
                              quote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") + " --headless --size 360x640 " +
                              c.flags + " --script " + quote(script.string()) + " --screenshot-dir " +
                              quote(m_dir.string()) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_TRUE(fs::exists(c.expected / "dral_0_2.db"));
    }
    EXPECT_FALSE(fs::exists(m_dir / "variable2")) << "the flag wins over the variable";
}
