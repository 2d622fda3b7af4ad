// The application's start, background and foreground with recording plug-ins installed
// as "AnalyticsUmeng" and "SocialWeibo": the analytics session calls in their order,
// the social plug-in's configuration, sharing and its result box, and the secret kept
// out of every log line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/PluginManager.h"
#include "engine/Scene.h"
#include "engine/Theatre.h"
#include "engine/SharePluginApi.h"
#include "shell/AnalyticsPlugin.h"
#include "shell/AppConfig.h"
#include "shell/DralApp.h"
#include "shell/MyShareResult.h"
#include "shell/MySocialManager.h"
#include "support/ServicesGame.h"

namespace {

// Exactly 32 characters long: the configuration test below expects "(32 characters)" in the log
// where this value would stand, so a change of length has to be made in both places.
const char* const kSecret = "0123456789abcdef0123456789abcdef";

class ServicesStart : public ServicesGame {
protected:
    GameConfig config() const override { return GameConfig().withSize(640, 1136); }
    void SetUp() override
    {
        ServicesGame::SetUp();
        install("AnalyticsUmeng", "recording_analytics");
        install("SocialWeibo", "recording_social");
        // The raw string ends just inside the opening quote of the secret's value; kSecret
        // follows, and the last piece closes that quote and the object.
        useConfig(std::string(R"({"AnalyticsAppKey": "5a1b2c3d", "WeiboAppKey": "1234567890",
                                  "WeiboRedirectUrl": "https://example.org/back", "WeiboAppSecret": ")") +
                  kSecret + "\"}");
    }
    MySocialManager* social() const { return MySocialManager::sharedSocialManager(); }
};

}  // namespace

TEST_F(ServicesStart, TheAnalyticsSessionFollowsStartBackgroundAndForeground)
{
    DralApp app;
    // Drops what setting up and constructing the app logged, so the order below is that of
    // onStart() alone.
    clearSpies();
    ASSERT_TRUE(app.onStart());
    ASSERT_NE(g_AnalyticsInstance, nullptr);
    EXPECT_EQ(s_strAppKey, "5a1b2c3d");
    EXPECT_TRUE(linesInOrder({
        "== start load analytics plugin ==",
        "== load plugin by name ==",
        "[AnalyticsUmeng] open",
        "== dynamic cast plugin ==",
        "== end load analytics plugin ==",
        "[AnalyticsUmeng] setDebugMode 1",
        "[AnalyticsUmeng] callFunction startSessionWithParams text:\"5a1b2c3d\" int:0 text:\"ob_74pb\"",
        "[AnalyticsUmeng] setCaptureExceptions 1",
        "[AnalyticsUmeng] setSessionContinueMillis 10000",
        "[AnalyticsUmeng] getVersion",
        "SDK version : rec-1.0 AnalyticsUmeng",
        "[AnalyticsUmeng] callFunction updateOnlineConfig",
    }));
    // The level data comes between the plug-ins and the session's configuration.
    EXPECT_LT(lineIndex("[SocialWeibo] open"), lineIndex("[AnalyticsUmeng] setDebugMode 1"));

    // The spies are cleared in each round, so the counts of 1 are per round: calls that piled up
    // from one round to the next would raise them.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        clearSpies();
        app.onBackground();
        app.onForeground();
        EXPECT_TRUE(linesInOrder({"## stop session###", "[AnalyticsUmeng] stopSession",
                                  "[AnalyticsUmeng] startSession \"5a1b2c3d\"", "## g start session finished##"}));
        EXPECT_EQ(lineCount("stopSession"), 1);
        // The space and quote after the name pick out the direct startSession call;
        // startSessionWithParams and the "start session finished" line do not contain this text.
        EXPECT_EQ(lineCount("startSession \""), 1);
    }
}

// The browser runs the start a part a task: each call runs one part and no more, in the
// order of the whole start, and a call after the last does nothing.
TEST_F(ServicesStart, TheStartAPartACallKeepsTheOrderOfTheWholeStart)
{
    DralApp app;
    clearSpies();
    const char* const kPrint = "************** PRINT ALL DATA **************";
    const char* const kPrintEnd = "************** END PRINT DATA **************";
    const char* const kSession = "[AnalyticsUmeng] setDebugMode 1";
    struct Part {
        bool more;           // what the call answers
        const char* done;    // the last line the part logs ("" for none to look for)
        const char* notYet;  // a line of a later part
        bool menu;           // the main menu runs after it
    } parts[] = {
        {true, "[SocialWeibo] open", kPrint, false},
        {true, "", kPrint, false},
        {true, kPrintEnd, kSession, false},
        {false, "[AnalyticsUmeng] callFunction updateOnlineConfig", "", true},
        {false, "", "", true},
    };
    for (size_t i = 0; i < sizeof parts / sizeof parts[0]; ++i) {
        SCOPED_TRACE(i);
        const Part& part = parts[i];
        const size_t linesBefore = logLines.size();
        EXPECT_EQ(app.startNextPart(), part.more);
        if (*part.done) {
            EXPECT_GE(lineIndex(part.done), 0);
        }
        if (*part.notYet) {
            EXPECT_EQ(lineIndex(part.notYet), -1);
        }
        step();  // a scene run first is current from the next step on
        engine::Scene* scene = engine::Theatre::shared()->getCurrentScene();
        EXPECT_EQ(scene != nullptr, part.menu);
        if (i == 4) {
            EXPECT_EQ(logLines.size(), linesBefore) << "a call after the start ran something";
        }
    }
    EXPECT_TRUE(linesInOrder({"== start load analytics plugin ==", "[SocialWeibo] open", kPrint, kPrintEnd, kSession,
                              "[AnalyticsUmeng] callFunction updateOnlineConfig"}));
    EXPECT_EQ(lineCount(kPrint), 1);
    EXPECT_EQ(lineCount(kSession), 1);
}

TEST_F(ServicesStart, TheSocialPluginIsConfiguredOnceWithOneListener)
{
    social()->loadSocialPlugin();
    MyShareResult* listener = social()->shareResultListener();
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(social()->socialPlugin(), nullptr);
    EXPECT_EQ(social()->socialPlugin()->getResultListener(), listener);
    EXPECT_TRUE(linesInOrder({"[SocialWeibo] setDebugMode 1",
                              "[SocialWeibo] configureDeveloperInfo WeiboAppKey=1234567890 WeiboAppSecret=(32 "
                              "characters) WeiboRedirectUrl=https://example.org/back"}));
    // A second load has to keep the same listener attached; the share that follows would show a
    // second box if another one had been added.
    social()->loadSocialPlugin();
    EXPECT_EQ(social()->shareResultListener(), listener);
    EXPECT_EQ(social()->socialPlugin()->getResultListener(), listener);

    social()->shareByMode({{"text", "once"}}, kShareModeSocial);
    step();
    EXPECT_EQ(lineCount("MessageBox: Share Successed: shared: once"), 1) << "one listener, one box";
}

TEST_F(ServicesStart, OnlyModeTwoSharesAndTheBoxTitleFollowsTheResultCode)
{
    social()->loadSocialPlugin();
    // None of these modes is the sharing one, so no call may reach the plug-in, and without a
    // share there is no result to show.
    for (int mode : {0, 1, 3, -2}) {
        social()->shareByMode({{"text", "nowhere"}}, mode);
    }
    step();
    EXPECT_EQ(lineCount("[SocialWeibo] share"), 0);
    EXPECT_EQ(lineCount("MessageBox:"), 0);

    // Only code "0" gives the success title; positive and negative codes alike give the failure
    // title, with the same message after it.
    struct Case {
        const char* code;
        const char* box;
    } cases[] = {{"0", "MessageBox: Share Successed: shared: hi"},
                 {"1", "MessageBox: Share Failed: shared: hi"},
                 {"2", "MessageBox: Share Failed: shared: hi"},
                 {"-1", "MessageBox: Share Failed: shared: hi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        clearSpies();
        social()->shareByMode({{"text", "hi"}, {"code", c.code}, {"thread", "yes"}}, kShareModeSocial);
        EXPECT_EQ(lineCount("[SocialWeibo] share code=" + std::string(c.code) + " text=hi thread=yes"), 1);
        // The result may arrive from another thread, so each round gives it real time and then
        // steps so that the box can appear. The loop stops at the first box, or after 400 rounds
        // of 5 ms, about 2 seconds of sleeping.
        for (int i = 0; i < 400 && lineCount("MessageBox:") == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            step();
        }
        EXPECT_EQ(lineCount(c.box), 1);
    }
}

// A plug-in that reports one share fifty times shows one box; the rest is one log line.
TEST_F(ServicesStart, OneShareShowsAtMostOneResultBox)
{
    social()->loadSocialPlugin();
    clearSpies();
    social()->shareByMode({{"text", "hi"}, {"repeat", "50"}}, kShareModeSocial);
    step();
    // The second step gives late repeats a chance to show another box before the count is taken.
    step();
    EXPECT_EQ(lineCount("MessageBox:"), 1);
    EXPECT_EQ(lineCount("was reported again; only its first result is shown"), 1);
    // The next share is a share of its own.
    social()->shareByMode({{"text", "again"}}, kShareModeSocial);
    // The spies still hold the first share's lines; the text "again" tells the two boxes apart.
    step();
    EXPECT_EQ(lineCount("MessageBox: Share Successed: shared: again"), 1);
}

TEST_F(ServicesStart, UnloadingTheSocialPluginStopsSharing)
{
    social()->loadSocialPlugin();
    social()->unloadSocialPlugin();
    EXPECT_EQ(social()->socialPlugin(), nullptr);
    EXPECT_FALSE(engine::PluginManager::shared()->isLoaded("SocialWeibo"));
    EXPECT_EQ(lineCount("[SocialWeibo] close"), 1);
    social()->shareByMode({{"text", "x"}}, kShareModeSocial);
    step();
    EXPECT_EQ(lineCount("[SocialWeibo] share"), 0);
    social()->unloadSocialPlugin();  // nothing held: nothing to do
}

TEST_F(ServicesStart, TheSecretAppearsInNoLogLine)
{
    DralApp app;
    ASSERT_TRUE(app.onStart());
    social()->shareByMode({{"text", "hi"}}, kShareModeSocial);
    app.onBackground();
    app.onForeground();
    advance(0.1f);
    // A malformed layer is reported by file and key, never by value.
    useConfig(std::string("{\"WeiboAppSecret\": [\"") + kSecret + "\"], \"WeiboAppKey\": \"" + kSecret + "x\"");
    // The text above lacks its closing brace, so it does not parse. An empty value shows that
    // nothing was taken from it and that the secret from SetUp's configuration is gone too.
    EXPECT_EQ(AppConfig::sharedConfig()->valueForKey("WeiboAppSecret"), "");
    // This layer is well-formed JSON, but the value is an array where a string is wanted.
    useConfig(std::string("{\"WeiboAppSecret\": [\"") + kSecret + "\"]}");
    EXPECT_EQ(AppConfig::sharedConfig()->valueForKey("WeiboAppSecret"), "");
    // Keeps the loop below from passing on a nearly empty log. The spies are not cleared in this
    // test, so start-up and both bad layers are searched as well.
    ASSERT_GT(logLines.size(), 20u);
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
}
