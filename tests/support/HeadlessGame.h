#pragma once
// HeadlessGame: the shared GoogleTest fixture for tests that drive the game headless.
//
// Each test gets a fresh world (HeadlessEngine.h: the SDL software renderer on an
// offscreen surface of the chosen size bound to the theatre by the hosts' runner, the
// chosen language, a temporary data folder removed afterwards) and on top: a copy of the
// chosen database in that folder, the game's files described as the host describes
// them, and every game singleton made afresh
// (GameSingletons::resetForTesting, before and after each test), so the level data
// is read from that copy and the sound switch is on again. Spies record every audio
// call and every log line. Time moves only when the test says so.
//
//   class MyPageTest : public HeadlessGame {
//     protected:
//       GameConfig config() const override {
//           GameConfig c; c.width = 720; c.height = 1280; c.lang = "en"; return c;
//       }
//   };
//   TEST_F(MyPageTest, TapsTheFirstDot) {
//       runScene(DralGamePage::scene(1, 0));
//       advance(1.0);                                // 60 steps of 1/60 s
//       engine::Node* dot = findByName("dot:1");
//       tapNode(dot);                                // or tap(x, y) in window pixels
//       EXPECT_EQ(audioCount("playEffect"), 1);
//       EXPECT_TRUE(logContains("..."));
//       EXPECT_EQ(pixelAt(10, 10).r, 216);           // draws the frame first
//   }
//
// Window pixels are measured from the top left, as a screenshot shows them; the
// scene graph's own coordinates have y up. A test that needs its own small database
// builds it with makeDatabase(sql) and passes it in config().database, or switches
// to it mid-test with useDatabase(path).
#include <string>
#include <vector>

#include "support/HeadlessEngine.h"

struct GameConfig {
    int width = 640;  // surface size in pixels; 640x1136 and 720x1280 are the usual two
    int height = 1136;
    std::string lang = "zh";  // "zh", "en" (or "" for the system locale)
    // Database copied into the data folder as "dral_0_2.db": a path, or "" for the
    // shipped pack; "none" leaves the folder without a database and the level data
    // untouched (engine-only tests).
    std::string database;
    bool loadLevels = true;  // call LevelManager::sharedManager()->initial()
    bool quietLog = true;    // keep log lines off stderr (the spy still sees them)

    // No database and no level data: for tests of single widgets.
    static GameConfig engineOnly()
    {
        GameConfig c;
        c.database = "none";
        c.loadLevels = false;
        return c;
    }
    // One of the two usual phone surfaces by width: 640x1136 or 720x1280.
    GameConfig& atWidth(int w) { return withSize(w, w == 640 ? 1136 : 1280); }
    GameConfig& withSize(int w, int h)
    {
        width = w;
        height = h;
        return *this;
    }
    GameConfig& withLang(const std::string& code)
    {
        lang = code;
        return *this;
    }
    GameConfig& withDatabase(const std::string& path)
    {
        database = path;
        return *this;
    }
};

class HeadlessGame : public HeadlessEngine {
public:
    // The shipped level pack built into the build tree.
    static std::string shippedDatabase();
    // A fresh database file made by running sql (schema and rows) in a temporary
    // folder of this test; returns its path. Fails the test on an SQL error.
    std::string makeDatabase(const std::string& sql);

protected:
    virtual GameConfig config() const { return GameConfig(); }
    SurfaceConfig surface() const override;
    void SetUp() override;
    void TearDown() override;

    std::string databasePath() const;  // the copy in dataDir
    // Copies source over the data folder's database and makes fresh SqliteDB and
    // LevelManager instances over it (loading the levels when config says so).
    void useDatabase(const std::string& source);

private:
    void makeFreshData();

    std::vector<std::string> m_savedSearchFolders;  // restored in TearDown
    int m_databasesMade = 0;
    bool m_loadLevels = true;
};
