// Hostile input handed to the real binary, headless: configuration files far over any
// real one's size (in each of the three places one is read from) and a value too long to
// log, a settings file that hides a deep nesting behind a comment, and levels whose
// figure has a line no stroke can trace.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EndToEnd.h"

namespace fs = std::filesystem;

namespace {

const char* const kMoreThanTheBound =
    "holds more than 1048576 bytes, more than any configuration; its values are not used";

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-hostile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program headless on the script with the arguments after the usual ones;
    // the exit code, its output in m_output.
    int run(const std::string& script, const std::vector<std::string>& more = {},
            const fs::path& program = fs::path(ONESTROKE_BIN_DIR) / "onestroke")
    {
        std::ofstream(m_dir / "script.txt") << script;
        std::string command = "SDL_AUDIODRIVER=dummy ONESTROKE_PLUGIN_PATH= " + e2e::shellQuote(program.string()) +
                              " --headless --size 360x640 --lang en --data-dir " +
                              e2e::shellQuote((m_dir / "data").string()) + " --script " +
                              e2e::shellQuote((m_dir / "script.txt").string()) + " --screenshot-dir " +
                              e2e::shellQuote(m_dir.string());
        for (const std::string& argument : more)
            command += " " + e2e::shellQuote(argument);
        command += " >" + e2e::shellQuote((m_dir / "run.log").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        m_output = e2e::readFile(m_dir / "run.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool said(const std::string& text) const { return m_output.find(text) != std::string::npos; }

    // A configuration object of exactly `bytes` bytes naming the ad-setting server.
    static std::string configOfSize(size_t bytes, const std::string& baseUrl)
    {
        const std::string head = "{\"AdSettingBaseUrl\": \"" + baseUrl + "\", \"Padding\": \"";
        const std::string tail = "\"}";
        return head + std::string(bytes - head.size() - tail.size(), ' ') + tail;
    }

    fs::path m_dir;
    std::string m_output;
};

}  // namespace

// Over the bound, the file is never read whole: its values are not used and one line
// says why; at the bound it is read. The setting is fetched with "ads setting", whose
// log line shows the address configured.
TEST_F(HostileInput, AConfigurationFileOverAMegabyteIsRefusedWithALine)
{
    const fs::path override = m_dir / "override.json";
    const fs::path inData = m_dir / "data" / "config.json";
    const std::string script = "ads setting\nwait 0.2\n";
    const struct {
        const char* what;
        fs::path file;
        size_t bytes;
        bool used;
    } cases[] = {
        {"--config at the bound", override, 1048576, true},
        {"--config one byte over", override, 1048577, false},
        {"the data folder's at the bound", inData, 1048576, true},
        {"the data folder's one byte over", inData, 1048577, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(override);
        fs::remove(inData);
        std::ofstream(c.file, std::ios::binary) << configOfSize(c.bytes, "http://127.0.0.1:1/from-the-file");
        ASSERT_EQ(fs::file_size(c.file), c.bytes);
        const std::vector<std::string> more =
            c.file == override ? std::vector<std::string>{"--config", override.string()} : std::vector<std::string>{};
        ASSERT_EQ(run(script, more), 0) << m_output;
        EXPECT_EQ(said("req_url:http://127.0.0.1:1/from-the-file/ad_setting_json"), c.used) << m_output;
        EXPECT_EQ(said("AppConfig: " + c.file.string() + " " + kMoreThanTheBound), !c.used) << m_output;
    }

    // 100 MB (a sparse file: no disk is spent on it) starts as any other refused file.
    fs::remove(inData);
    {
        std::ofstream(override, std::ios::binary | std::ios::trunc) << "{";
    }
    fs::resize_file(override, 100u * 1024 * 1024);
    ASSERT_EQ(run(script, {"--config", override.string()}), 0) << m_output.substr(0, 2000);
    EXPECT_TRUE(said("AppConfig: " + override.string() + " " + kMoreThanTheBound));
    EXPECT_LT(m_output.size(), 200000u) << "nothing of the file reached the log";
}

// The packaged config.json of an installed game: the binary and a Resources folder of
// links to the build's packaged files beside it, as an install lays them out, with a
// config.json of its own.
TEST_F(HostileInput, APackagedConfigurationFileOverAMegabyteIsRefusedToo)
{
    const fs::path prefix = m_dir / "prefix";
    const fs::path resources = prefix / "share" / "onestroke" / "Resources";
    fs::create_directories(prefix / "bin");
    fs::copy_file(fs::path(ONESTROKE_BIN_DIR) / "onestroke", prefix / "bin" / "onestroke");
    // The generated files first (the level pack, subset fonts), then the committed ones,
    // folder by folder where both have one.
    const std::function<void(const fs::path&, const fs::path&)> link = [&](const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            const fs::path target = to / entry.path().filename();
            if (entry.is_directory())
                link(entry.path(), target);
            else if (!fs::exists(target) && entry.path().filename() != "config.json")
                fs::create_symlink(entry.path(), target);
        }
    };
    link(ONESTROKE_GENERATED_RESOURCE_DIR, resources);
    link(ONESTROKE_RESOURCE_DIR, resources);
    const std::string script = "ads setting\nwait 0.2\n";
    for (const size_t bytes : {size_t(1048576), size_t(1048577)}) {
        SCOPED_TRACE(bytes);
        std::ofstream(resources / "config.json", std::ios::binary | std::ios::trunc)
            << configOfSize(bytes, "http://127.0.0.1:1/packaged");
        ASSERT_EQ(run(script, {}, prefix / "bin" / "onestroke"), 0) << m_output;
        ASSERT_TRUE(said("onestroke: packaged files from " + resources.string())) << m_output;
        const bool over = bytes > 1048576;
        EXPECT_EQ(said("req_url:http://127.0.0.1:1/packaged/ad_setting_json"), !over) << m_output;
        EXPECT_EQ(said("AppConfig: " + (resources / "config.json").string() + " " + kMoreThanTheBound), over)
            << m_output;
    }
}

// A value (or key) longer than 200 characters shows its first 200 and its length, never
// the whole: here the ad-setting server's address and a key that is no text.
TEST_F(HostileInput, ALongConfiguredValueIsLoggedAsItsFirst200Characters)
{
    const std::string longPath(300, 'a');
    const std::string longKey(5000, 'k');
    std::ofstream(m_dir / "long.json") << "{\"AdSettingBaseUrl\": \"http://127.0.0.1:1/" << longPath << "\", \""
                                       << longKey << "\": 5}";
    ASSERT_EQ(run("ads setting\nwait 0.2\n", {"--config", (m_dir / "long.json").string()}), 0) << m_output;
    // 19 characters of scheme, host and port, 181 of the path; 19 + 300 + 16 in all.
    EXPECT_TRUE(said("req_url:http://127.0.0.1:1/" + std::string(181, 'a') + "... (335 bytes in all)\n")) << m_output;
    EXPECT_TRUE(said(": \"" + std::string(200, 'k') + "... (5000 bytes in all)\" is not a text; ignored")) << m_output;
    EXPECT_FALSE(said(std::string(182, 'a'))) << "the whole address reached the log";
    EXPECT_FALSE(said(std::string(201, 'k'))) << "the whole key reached the log";
}

// A settings file of "// \"", a line feed and 10,000 '[': the JSON library would go that
// deep (and throw, which the browser build cannot catch); the start refuses the file
// before it, says so and starts with empty settings.
TEST_F(HostileInput, ASettingsFileHidingADeepNestingBehindACommentIsRefused)
{
    std::ofstream(m_dir / "data" / "settings.json") << "// \"\n" << std::string(10000, '[');
    ASSERT_EQ(run("wait 0.5\ndump menu\n"), 0) << m_output.substr(0, 2000);
    EXPECT_TRUE(said("settings.json is unreadable (nested deeper than 100 levels), starting empty")) << m_output;
    Json::Value menu;
    ASSERT_TRUE(e2e::readDump(m_dir / "menu.json", menu));
    EXPECT_TRUE(e2e::hasClass(menu, "DralMenuPage"));
}

// Levels whose figure reads but holds a line no stroke can trace: the load names the
// line and refuses the figure; the game page says the level cannot be passed, a drag
// over where the dots were passes nothing, and the file records no pass.
TEST_F(HostileInput, ALevelWithALineNoStrokeCanTraceSaysItCannotBePassed)
{
    const struct {
        const char* what;
        const char* lines;
        const char* loadLine;  // after "level ID: "
    } cases[] = {
        {"a line from a dot to itself",
         "{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,\"d2\":1,\"dash\":false,\"dir\":false,"
         "\"id\":1}",
         "line 1 joins dot 1 to itself, no figure"},
        {"two lines between the same dots",
         "{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0},{\"d1\":1,\"d2\":0,\"dash\":true,\"dir\":false,"
         "\"id\":1}",
         "line 1 joins dots 1 and 0, as line 0 does; no figure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir / "data");
        const std::string figure =
            std::string("{\"dotmap\":[{\"id\":0,\"x\":160,\"y\":300},{\"id\":1,\"x\":480,\"y\":300}],\"linemap\":[") +
            c.lines + "],\"max_dot_index\":2,\"max_line_index\":2}";
        const fs::path db = m_dir / "data" / "dral_0_2.db";
        ASSERT_TRUE(e2e::copyPackWithOneLineClassic(
            db, "update drallevel set data = '" + figure +
                    "' where level_id = (select level_id from drallevel where catid = 1 order by seq limit 1);"));
        // The first classic level's id, for the log lines.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, "select level_id from drallevel where catid = 1 order by seq limit 1", -1,
                                     &query, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        const int levelId = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        sqlite3_close(handle);

        // The dots would be at x 160 and 480 of 640 at y 300 from the area's foot: a drag
        // along the middle of the area's height covers both wherever they are laid out.
        std::ofstream(m_dir / "level.txt") << "wait 1\ndump page\ndrag 90 300 270 300 12\nwait 0.5\ndump after\n";
        std::vector<std::string> arguments = e2e::levelRunArguments(m_dir / "data", m_dir / "level.txt", m_dir, 0);
        std::string command = "SDL_AUDIODRIVER=dummy " + e2e::shellQuote(std::string(ONESTROKE_BIN_DIR) + "/onestroke");
        for (const std::string& a : arguments)
            command += " " + e2e::shellQuote(a);
        command += " >" + e2e::shellQuote((m_dir / "run.log").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        m_output = e2e::readFile(m_dir / "run.log");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << m_output;

        const std::string id = std::to_string(levelId);
        EXPECT_TRUE(said("level " + id + ": " + c.loadLine)) << m_output;
        EXPECT_TRUE(
            said("game page: level " + id + ": its stored figure could not be read; the level cannot be passed"));
        for (const char* dump : {"page.json", "after.json"}) {
            Json::Value root;
            ASSERT_TRUE(e2e::readDump(m_dir / dump, root)) << dump;
            EXPECT_TRUE(e2e::hasClass(root, "DralGamePage")) << dump;
            EXPECT_FALSE(e2e::hasClass(root, "DralPassPage")) << dump;
            EXPECT_TRUE(
                e2e::findNodes(root, [](const Json::Value& n) { return n["name"].asString().rfind("dot:", 0) == 0; })
                    .empty())
                << dump << ": no dot is shown";
        }
        Json::Value page;
        ASSERT_TRUE(e2e::readDump(m_dir / "page.json", page));
        EXPECT_TRUE(e2e::showsText(page, "Figure incomplete: cannot pass"));

        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(handle,
                                     ("select coalesce(passed, 0), coalesce(answer, ''), (select progress from dralcat "
                                      "where catid = 1) from drallevel where level_id = " +
                                      id)
                                         .c_str(),
                                     -1, &query, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(query, 0), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)), "");
        EXPECT_EQ(sqlite3_column_int(query, 2), 1);
        sqlite3_finalize(query);
        sqlite3_close(handle);
    }
}
