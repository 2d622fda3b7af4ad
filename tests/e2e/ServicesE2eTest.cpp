// The real binary with the two example plug-ins installed the way the README says (a
// folder of links named AnalyticsUmeng.so and SocialWeibo.so, passed with
// --plugin-dir), a --config file and a real ad-setting server on loopback.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "support/LoopbackHttpServer.h"

namespace fs = std::filesystem;

namespace {

// Goes into the config as WeiboAppSecret; the test then searches the log and both plug-in files
// for it, so the text has to be one that nothing else would print.
const char* const kSecret = "fedcba9876543210fedcba9876543210";

using e2e::readFile;

// Gives one value per line of the file. A line that does not parse, an empty one included, becomes
// a string starting "unreadable: " instead of being dropped, so the size checks still count it and
// a failure can show it.
std::vector<Json::Value> jsonLines(const fs::path& path)
{
    std::vector<Json::Value> values;
    std::istringstream in(readFile(path));
    Json::CharReaderBuilder builder;
    for (std::string line; std::getline(in, line);) {
        Json::Value value;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(line.data(), line.data() + line.size(), &value, &errors))
            value = Json::Value("unreadable: " + line);
        values.push_back(value);
    }
    return values;
}

// Gives each test its own temporary folder, which holds the script, the config, the log and the
// data folder. A test may call run several times: the script, config, log and m_output are then
// replaced, while the data folder carries over.
class ServicesRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the folder's real name over the X's in place.
        char pattern[] = "/tmp/onestroke-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "data");
        fs::create_directories(m_dir / "no-plugins");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the host headless on the script; the exit code, output in m_output.
    int run(const std::string& script, const std::string& pluginDir, const std::string& config)
    {
        // Both streams are temporaries, closed at the end of their statements, so the files are
        // complete before the game starts.
        std::ofstream(m_dir / "script.txt") << script;
        std::ofstream(m_dir / "config.json") << config;
        // The empty ONESTROKE_PLUGIN_PATH hides any value set in the tester's own environment,
        // which leaves --plugin-dir to decide what the run is given.
        std::string command = "SDL_AUDIODRIVER=dummy ONESTROKE_PLUGIN_PATH= '" + std::string(ONESTROKE_BIN_DIR) +
                              "/onestroke' --headless --size 360x640 --lang en --data-dir '" +
                              (m_dir / "data").string() + "' --plugin-dir '" + pluginDir + "' --config '" +
                              (m_dir / "config.json").string() + "' --script '" + (m_dir / "script.txt").string() +
                              "' --screenshot-dir '" + m_dir.string() + "' >'" + (m_dir / "run.log").string() +
                              "' 2>&1";
        int status = std::system(command.c_str());
        m_output = readFile(m_dir / "run.log");
        // A game killed by a signal gives either -1 or the shell's 128 plus the signal number (139
        // for SIGSEGV), so it never passes for a clean 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool said(const std::string& text) const { return m_output.find(text) != std::string::npos; }
    static std::string installedPlugins() { return std::string(ONESTROKE_BINARY_DIR) + "/plugins/installed"; }

    fs::path m_dir;
    std::string m_output;
};

}  // namespace

TEST_F(ServicesRun, ThePluginsRecordTheSessionsAndTheShareAndTheSettingIsFetched)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.answer(200, "{\"ob_74pb\": 1, \"version\": 3}");
    // The port is known only once the server listens, so the config is put together here. The app
    // key has seven characters, the number the recorded calls are expected to show in its place.
    std::string config = "{\"AnalyticsAppKey\": \"e2e-key\", \"WeiboAppSecret\": \"" + std::string(kSecret) +
                         "\", \"AdSettingBaseUrl\": \"http://127.0.0.1:" + std::to_string(server.port()) + "\"}";
    // The closing wait leaves the request time to be answered before the script runs out.
    int code =
        run("wait 0.5\nbackground\nwait 0.5\nforeground\nwait 0.2\nshare hello from the script\nwait 0.2\n"
            "ads setting\nwait 5\n",
            installedPlugins(), config);
    ASSERT_EQ(code, 0) << m_output;

    std::vector<Json::Value> calls = jsonLines(m_dir / "data" / "analytics.jsonl");
    std::vector<std::string> names;
    for (const Json::Value& call : calls)
        names.push_back(call.get("call", "?").asString());
    // The whole list in order: it ends with stopSession and startSession, as the script goes to
    // the background and returns, and neither the share nor the ad setting may add a call.
    EXPECT_EQ(names, (std::vector<std::string>{"setDebugMode", "startSessionWithParams", "setCaptureExceptions",
                                               "setSessionContinueMillis", "getSDKVersion", "updateOnlineConfig",
                                               "stopSession", "startSession"}));
    // Fatal, unlike the comparison above, because the lines below index up to calls[7].
    ASSERT_EQ(calls.size(), 8u);
    ASSERT_EQ(calls[1]["params"].size(), 3u);
    EXPECT_EQ(calls[1]["params"][0].asString(), "(app key, 7 characters)");
    EXPECT_EQ(calls[1]["params"][1].asInt(), 0);
    EXPECT_EQ(calls[1]["params"][2].asString(), "ob_74pb");
    EXPECT_EQ(calls[3]["millis"].asInt(), 10000);
    EXPECT_EQ(calls[7]["appKey"].asString(), "(app key, 7 characters)");
    // Searches the raw text, so the key would be found in any field, not just those checked above.
    EXPECT_EQ(readFile(m_dir / "data" / "analytics.jsonl").find("e2e-key"), std::string::npos);
    EXPECT_TRUE(calls[0]["time"].isNumeric());

    std::vector<Json::Value> shared = jsonLines(m_dir / "data" / "shared.jsonl");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0]["text"].asString(), "hello from the script");

    EXPECT_TRUE(said("SDK version : analytics-jsonl 1.0"));
    EXPECT_TRUE(said("MessageBox: Share Successed: Shared to shared.jsonl"));
    EXPECT_TRUE(said("req_url:http://127.0.0.1:" + std::to_string(server.port()) + "/ad_setting_json"));
    EXPECT_TRUE(said("## RESPONSE: HIDE AD ##")) << m_output;
    EXPECT_TRUE(said("ADS m_is_show_ad:1"));
    for (const char* file : {"run.log", "data/analytics.jsonl", "data/shared.jsonl"})
        EXPECT_EQ(readFile(m_dir / file).find(kSecret), std::string::npos) << file;
}

// '#' starts a comment in a script; "\\#" is a '#' of the share text itself.
TEST_F(ServicesRun, AShareTextMayHoldAHash)
{
    // The script itself reads \#3 and \#12, since C++ takes one backslash of each pair. The bare #
    // cuts off the rest, and the blank before it is not part of the expected text either.
    int code = run("share level \\#3 of \\#12 done # the comment\nwait 0.2\n", installedPlugins(), "{}");
    ASSERT_EQ(code, 0) << m_output;
    std::vector<Json::Value> shared = jsonLines(m_dir / "data" / "shared.jsonl");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0]["text"].asString(), "level #3 of #12 done");
}

TEST_F(ServicesRun, WithoutPluginsTheServicesOnlyLog)
{
    // Ads are started once before and once after being turned off, so the log should hold both the
    // start line and the refusal.
    int code = run("share nobody hears\nads start\nads off\nads start\nads on\nads stop\nwait 0.2\n",
                   (m_dir / "no-plugins").string(), "{}");
    ASSERT_EQ(code, 0) << m_output;
    EXPECT_TRUE(said("PluginManager: no plug-in AnalyticsUmeng"));
    EXPECT_TRUE(said("PluginManager: no plug-in SocialWeibo"));
    EXPECT_FALSE(said("SDK version"));
    EXPECT_FALSE(said("MessageBox:"));
    EXPECT_TRUE(said("---AD MANAGER: start show ads ----"));
    EXPECT_TRUE(said("---AD MANAGER: not show ads---"));
    EXPECT_FALSE(said("----show gdt----"));
    EXPECT_FALSE(fs::exists(m_dir / "data" / "analytics.jsonl"));
}

TEST_F(ServicesRun, ABadServiceLineIsNamed)
{
    EXPECT_EQ(run("wait 0.1\nads sideways\n", installedPlugins(), "{}"), 2);
    EXPECT_TRUE(said("line 2: ads sideways: expects ads start, ads stop, ads on, ads off or ads setting")) << m_output;
    // Blanks alone are no share text, and the message repeats the line with its trailing blanks.
    EXPECT_EQ(run("share   \n", installedPlugins(), "{}"), 2);
    EXPECT_TRUE(said("line 1: share   : expects share TEXT")) << m_output;
}

// A sharing plug-in whose thread reports after the plug-in was closed at the end of the
// run and goes on running in its library (the test plug-in under $RECORDING_LATE_SHARES).
// The library stays mapped until the process ends, so the run ends as any other; when
// the close unmapped it the game ended with SIGSEGV at every exit.
TEST_F(ServicesRun, APluginThreadThatOutlivesItsCloseDoesNotCrashTheExit)
{
    fs::create_directories(m_dir / "late");
    // The link's name is what makes the game load the test library as its sharing plug-in.
    fs::create_symlink(std::string(ONESTROKE_TEST_PLUGIN_DIR) + "/recording_social.so",
                       m_dir / "late" / "SocialWeibo.so");
    ::setenv("RECORDING_LATE_SHARES", "1", 1);
    // Each round is a new process that inherits the variable set above, giving the late thread
    // three chances to collide with the exit.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The checks in this loop do not end the test, so the unsetenv below is still reached and
        // later tests do not inherit the variable.
        EXPECT_EQ(run("wait 0.1\nshare late\nwait 0.1\n", (m_dir / "late").string(), "{}"), 0) << m_output;
        EXPECT_TRUE(said("[SocialWeibo] share text=late"));
        EXPECT_TRUE(said("[SocialWeibo] close"));
    }
    ::unsetenv("RECORDING_LATE_SHARES");
}
