// The application object's start, background and foreground moments, driven on the
// headless fixture the way the desktop host drives them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/platform/Clock.h"
#include "shell/AnalyticsPlugin.h"
#include "shell/DralApp.h"
#include "shell/MyShareResult.h"
#include "services/DralMusic.h"
#include "shell/MySocialManager.h"
#include "game/GameLevels.h"
#include "support/HeadlessGame.h"

namespace {

// Fixture whose helpers search the captured log by substring, for tests that judge start,
// background and quit partly by the lines they write.
class StartUp : public HeadlessGame {
protected:
    // The level data is left for start to load, so the test sees whether it does.
    GameConfig config() const override
    {
        GameConfig c = GameConfig().withSize(720, 1280);
        c.loadLevels = false;
        return c;
    }
    // Index of the first log line containing text at or after from; -1 if none.
    int lineIndex(const std::string& text, int from = 0) const
    {
        // Passing the previous hit plus one as from searches strictly after it, which is how a
        // test checks order.
        for (size_t i = size_t(from); i < logLines.size(); ++i)
            if (logLines[i].find(text) != std::string::npos)
                return int(i);
        return -1;
    }
    int lineCount(const std::string& text) const
    {
        int n = 0;
        // Each matching line adds one, however often the text occurs in it.
        for (const std::string& line : logLines)
            n += line.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(StartUp, StartBringsTheServicesUpInOrderAndShowsTheFirstScene)
{
    DralApp app;
    clearSpies();
    engine::setFixedTime(1234);
    // Puts the generator in a known state other than the one expected later, so the lrand48 check
    // can pass only if onStart seeds it again.
    srand48(1);
    // Values start must replace: another frame interval, and no level data loaded.
    theatre()->setFrameInterval(1.0 / 30);
    ASSERT_EQ(LevelManager::sharedManager()->getLevelWithIndex(1, 0), nullptr);
    EXPECT_TRUE(app.onStart());
    EXPECT_DOUBLE_EQ(theatre()->getFrameInterval(), 1.0 / 60);
    // The shipped pack: every category of the menu has its levels.
    for (int catid : {1, 2, 4}) {
        SCOPED_TRACE(catid);
        EXPECT_NE(LevelManager::sharedManager()->getLevelWithIndex(catid, 0), nullptr);
        std::vector<DralLevel*>* levels = LevelManager::sharedManager()->getLevelListForCategory(catid);
        ASSERT_NE(levels, nullptr);
        EXPECT_FALSE(levels->empty());
    }
    // This is the first number drawn after seeding with 1234, so the check would also fail if
    // start drew numbers of its own after seeding, or if it came after other code that draws.
    EXPECT_EQ(lrand48(), 1591021091L) << "the generator is seeded with the platform clock's seconds (1234)";
    step();
    ASSERT_NE(runningScene(), nullptr);
    EXPECT_FALSE(runningScene()->getChildren().empty());
    EXPECT_NE(findByClass("DralMenuPage"), nullptr);
    EXPECT_EQ(g_AnalyticsInstance, nullptr) << "no analytics plug-in is installed for this test";
    EXPECT_EQ(s_strAppKey, "");
    EXPECT_TRUE(theatre()->isDrawing());

    int at = -1;
    // Each search begins just past the previous hit, so a line that appears only earlier counts as
    // missing. After a miss, at falls back to -1 and the next search starts from the top of the
    // log.
    for (const char* line : {"== start load analytics plugin ==", "== load plugin by name ==",
                             "== dynamic cast plugin ==", "== end load analytics plugin ==", "SocialWeibo"}) {
        int next = lineIndex(line, at + 1);
        EXPECT_GT(next, at) << "\"" << line << "\" missing or out of order";
        at = next;
    }
    EXPECT_EQ(lineIndex("SDK version"), -1) << "no analytics configuration without the plug-in";
}

// Drawing and the session log lines must follow every switch between background and foreground,
// while the music calls depend on the sound setting.
TEST_F(StartUp, BackgroundAndForegroundStopDrawingAndFollowTheSoundSwitch)
{
    DralApp app;
    ASSERT_TRUE(app.onStart());
    step();
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "sound on" : "sound off");
        DralMusic::sharedMusic()->setMusicOn(musicOn);
        // Cleared after the switch is set, so that neither the setting itself nor the previous
        // pass of the loop adds to the counts below.
        clearSpies();
        for (int round = 0; round < 3; ++round) {
            app.onBackground();
            EXPECT_FALSE(theatre()->isDrawing());
            app.onForeground();
            EXPECT_TRUE(theatre()->isDrawing());
        }
        // Three rounds give three pauses and three resumes with sound on, and none at all with
        // sound off.
        int expected = musicOn ? 3 : 0;
        EXPECT_EQ(audioCount("pauseBackgroundMusic"), expected);
        EXPECT_EQ(audioCount("resumeBackgroundMusic"), expected);
        EXPECT_EQ(lineCount("## stop session###"), 3);
        EXPECT_EQ(lineCount("## g start session finished##"), 3);
        // Both searches return the first hit, so this compares the order within the first round
        // only.
        EXPECT_LT(lineIndex("## stop session###"), lineIndex("## g start session finished##"));
    }
}

TEST_F(StartUp, ShareResultsAreShownAndTheListenerIsMadeOnce)
{
    MySocialManager* manager = MySocialManager::sharedSocialManager();
    manager->loadSocialPlugin();
    MyShareResult* listener = manager->shareResultListener();
    ASSERT_NE(listener, nullptr);
    // A second load must keep the listener from the first one; comparing the pointers shows that
    // it was not replaced.
    manager->loadSocialPlugin();
    EXPECT_EQ(manager->shareResultListener(), listener);
    EXPECT_EQ(manager->socialPlugin(), nullptr);
    manager->shareByMode({{"text", "hello"}}, 2);  // no plug-in: nothing happens

    // Code 0 is reported as a success and -1 as a failure, and in both cases the message itself
    // must reach the log too.
    listener->onShareResult(0, "posted");
    listener->onShareResult(-1, "no network");
    EXPECT_GE(lineIndex("Share Successed"), 0);
    EXPECT_GE(lineIndex("posted"), 0);
    EXPECT_GE(lineIndex("Share Failed"), 0);
    EXPECT_GE(lineIndex("no network"), 0);
}

// The end of the process writes what is only in memory: a pass the file refused
// earlier, and the settings.
TEST_F(StartUp, TerminationWritesRefusedPassesAndTheSettings)
{
    DralApp app;
    ASSERT_TRUE(app.onStart());
    step();
    // With query_only set, SQLite refuses writes on this connection but still answers reads, so
    // the pass below cannot be stored and stays in memory as unsaved progress.
    SqliteDB::sharedDB()->execute("pragma query_only = 1;");
    LevelManager* manager = LevelManager::sharedManager();
    EXPECT_FALSE(manager->setLevelPassed(1, 0));
    EXPECT_TRUE(manager->hasUnsavedProgress());
    const int levelId = manager->getLevelWithIndex(1, 0)->level_id;
    const std::string passed = "select passed from drallevel where level_id = " + std::to_string(levelId);
    // Read from the database file rather than from the manager, which shows that the refused pass
    // did not get there.
    EXPECT_NE(gamelevels::queryValue(databasePath(), passed), "1");
    // Writing has to be allowed again before onQuit, or its attempt to store the pass would be
    // refused as well.
    SqliteDB::sharedDB()->execute("pragma query_only = 0;");
    // With any earlier settings file gone, finding one after onQuit proves that quitting wrote it.
    std::filesystem::remove(dataDir() + "settings.json");

    app.onQuit();
    EXPECT_FALSE(manager->hasUnsavedProgress());
    EXPECT_EQ(gamelevels::queryValue(databasePath(), passed), "1");
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "settings.json"));
}
