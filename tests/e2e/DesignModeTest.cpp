// Design mode through the real desktop host, headless, on a temporary data folder:
// --design enters through the main menu's design handler; the list switches to the
// classic category and opens its first level; back; the add button makes a new level,
// which gets three dots, a closed triangle of lines and a new sequence number typed
// into its box, and is saved. A second run opens that level in the game and traces
// it; the database file then holds it as passed.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "game/GameLevels.h"

namespace fs = std::filesystem;

namespace {

using e2e::hasClass;
using e2e::shellQuote;
using e2e::showsText;

void visit(const Json::Value& node, const std::function<void(const Json::Value&)>& f)
{
    f(node);
    for (const Json::Value& child : node["children"]) {
        visit(child, f);
    }
}

class DesignModeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-design-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "data");
        fs::create_directories(m_dir / "out");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    int run(const std::string& script, const std::string& extra)
    {
        const fs::path path = m_dir / "script.txt";
        std::ofstream(path) << script;
        const std::string command =
            "SDL_AUDIODRIVER=dummy " + shellQuote(std::string(ONESTROKE_BIN_DIR) + "/onestroke") +
            " --headless --size 640x1136 --lang zh --data-dir " + shellQuote((m_dir / "data").string()) + " --script " +
            shellQuote(path.string()) + " --screenshot-dir " + shellQuote((m_dir / "out").string()) + " " + extra +
            " >" + shellQuote((m_dir / "run.log").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs a command quietly; its exit status.
    static int runQuietly(const std::string& command)
    {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Json::Value dump(const std::string& name)
    {
        Json::Value root;
        std::string errors;
        if (!e2e::readDump(m_dir / "out" / (name + ".json"), root, &errors))
            ADD_FAILURE() << "dump " << name << ": " << errors;
        return root;
    }

    std::string db(const std::string& sql)
    {
        return gamelevels::queryValue((m_dir / "data/dral_0_2.db").string(), sql);
    }

    fs::path m_dir;
};

// Centre of the dump's node of that name, in window pixels.
bool centreOf(const Json::Value& root, const std::string& name, double& x, double& y)
{
    bool found = false;
    visit(root, [&](const Json::Value& n) {
        if (!found && n["name"].asString() == name) {
            const Json::Value& b = n["box"];
            x = b[0].asDouble() + b[2].asDouble() / 2;
            y = b[1].asDouble() + b[3].asDouble() / 2;
            found = true;
        }
    });
    return found;
}

// At 640 x 1136: the title bar's toggle, back and add or save buttons; the first list
// row; the add-dot and add-line tools; the sequence box; area point (x, y) lies at
// window (x, 806 - y).
const char* const kDesignScript =
    "wait 1.5\n"
    "dump list\n"
    "tap 320 48\n"
    "tap 320 48\n"
    "wait 0.2\n"
    "shot list_classic\n"
    "tap 320 144\n"
    "wait 1.5\n"
    "dump edit_first\n"
    "tap 48 48\n"
    "wait 0.5\n"
    "tap 592 48\n"
    "wait 1.5\n"
    "dump edit_empty\n"
    "tap 40 846\n"
    "tap 220 606\n"
    "tap 420 606\n"
    "tap 320 406\n"
    "tap 40 926\n"
    "drag 220 606 420 606 12\n"
    "drag 420 606 320 406 12\n"
    "drag 320 406 220 606 12\n"
    "tap 560 176\n"
    "text 0\n"
    "key return\n"
    "wait 0.3\n"
    "dump edit_new\n"
    "tap 600 48\n"
    "wait 0.5\n"
    "tap 48 48\n"
    "wait 0.5\n"
    "tap 48 48\n"
    "wait 1\n"
    "dump menu\n";

TEST_F(DesignModeRun, FromTheMenuThroughTheListToANewLevelThatIsThenPlayed)
{
    ASSERT_EQ(run(kDesignScript, "--design"), 0) << std::ifstream(m_dir / "run.log").rdbuf();
    EXPECT_TRUE(hasClass(dump("list"), "DralListPage"));
    EXPECT_TRUE(showsText(dump("list"), "普通")) << "the list opens on the second category";

    const Json::Value first = dump("edit_first");
    EXPECT_TRUE(hasClass(first, "DralEditPage"));
    const std::string firstId = db("select level_id from drallevel where catid = 1 order by seq limit 1");
    EXPECT_TRUE(showsText(first, "id:" + firstId + " [0,0]"));
    EXPECT_TRUE(showsText(first, "经典"));

    const std::string newId = db("select max(level_id) from drallevel");
    EXPECT_TRUE(showsText(dump("edit_empty"), "还没有线"));
    const Json::Value edited = dump("edit_new");
    EXPECT_TRUE(showsText(edited, "可以一笔画出"));
    EXPECT_TRUE(showsText(edited, newId + "0")) << "the typed digit joins the number in the box";
    EXPECT_TRUE(hasClass(dump("menu"), "DralMenuPage"));

    EXPECT_EQ(db("select catid || ',' || seq from drallevel where level_id = " + newId), "1," + newId + "0");
    const std::string data = db("select data from drallevel where level_id = " + newId);
    EXPECT_EQ(data,
              "{\"dotmap\":[{\"id\":0,\"x\":220,\"y\":200},{\"id\":1,\"x\":420,\"y\":200},{\"id\":2,\"x\":320,\"y\":"
              "400}],\"linemap\":[{\"d1\":1,\"d2\":0,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":2,\"d2\":1,"
              "\"dash\":false,\"dir\":false,\"id\":1},{\"d1\":0,\"d2\":2,\"dash\":false,\"dir\":false,\"id\":2}],"
              "\"max_dot_index\":3,\"max_line_index\":3}\n");

    // The game: the new level is the last of the classic list.
    const std::string index = db("select count(*) - 1 from drallevel where catid = 1");
    ASSERT_EQ(run("wait 1.5\ndump game\n", "--level 1:" + index), 0);
    const Json::Value game = dump("game");
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(centreOf(game, "dot:" + std::to_string(i), x[i], y[i])) << i;
    }
    std::ostringstream stroke;
    stroke << "wait 1.5\ndown " << x[0] << " " << y[0] << "\n";
    for (int leg : {1, 2, 0}) {
        stroke << "move " << x[leg] << " " << y[leg] << "\n";
    }
    stroke << "up " << x[0] << " " << y[0] << "\nwait 1\ndump passed\n";
    ASSERT_EQ(run(stroke.str(), "--level 1:" + index), 0);
    EXPECT_TRUE(hasClass(dump("passed"), "DralPassPage"));
    EXPECT_EQ(db("select passed from drallevel where level_id = " + newId), "1");

    // From the player's copy into a pack that passes every rule: the exported level,
    // under the exported category's header, built on its own.
    const std::string tool = shellQuote(std::string(ONESTROKE_BIN_DIR) + "/leveltool");
    const std::string src = (m_dir / "src").string();
    ASSERT_EQ(runQuietly(tool + " export " + shellQuote((m_dir / "data/dral_0_2.db").string()) + " " + shellQuote(src)),
              0);
    std::ifstream classic(m_dir / "src/classic.txt");
    std::stringstream text;
    text << classic.rdbuf();
    const std::string exported = text.str();
    const std::string block =
        "level " + newId + "\ndot a 220 200  b 420 200  c 320 400\npath b a\npath c b\npath a c\n";
    ASSERT_NE(exported.find(block), std::string::npos);
    // The editor's id is of the range a pack never uses: the pack refuses it, and takes
    // the level once it has a pack id.
    const std::string header = exported.substr(0, exported.find("\n\n") + 1) + "\n";
    const std::string pack = shellQuote((m_dir / "pack.db").string());
    std::ofstream(m_dir / "one.txt") << header << block;
    ASSERT_EQ(runQuietly(tool + " build " + pack + " " + shellQuote((m_dir / "one.txt").string())), 0);
    EXPECT_EQ(runQuietly(tool + " verify " + pack), 1);
    std::ofstream(m_dir / "one.txt") << header << "level 500" << block.substr(block.find('\n'));
    ASSERT_EQ(runQuietly(tool + " build " + pack + " " + shellQuote((m_dir / "one.txt").string())), 0);
    EXPECT_EQ(runQuietly(tool + " verify " + pack), 0);
}

}  // namespace

// Design mode plays a click as it opens, which starts the thread that opens the audio
// device; a run that taps once and ends at once then ends while that thread may still
// be at work. The game joins it before the window's backend quits SDL: ThreadSanitizer
// (./test tsan) saw the backend's end race the opener's SDL calls when it was joined
// after, and failed the run with its exit code.
TEST_F(DesignModeRun, ARunThatEndsRightAfterItsFirstSoundEndsCleanly)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(run("tap 320 568\n", "--design"), 0) << std::ifstream(m_dir / "run.log").rdbuf();
        std::stringstream log;
        log << std::ifstream(m_dir / "run.log").rdbuf();
        EXPECT_EQ(log.str().find("ThreadSanitizer"), std::string::npos) << log.str();
    }
}
