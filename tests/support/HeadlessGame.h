#pragma once
// HeadlessGame: the shared GoogleTest fixture for tests that drive the game headless.
//
// Each test gets a fresh world: the SDL software renderer on an offscreen surface of
// the chosen size, the director wired to it, the chosen language, a temporary data
// folder (removed afterwards) holding a copy of the chosen database, the game's files
// described as the host describes them, and every game singleton made afresh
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
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {
class Director;
class Scene;
class View;
}  // namespace engine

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

    // No database and no level data: for tests of the engine and of single widgets.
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

struct AudioCall {
    std::string op;        // "playEffect", "pauseBackgroundMusic", ...
    std::string argument;  // path, id or ""
};

class HeadlessGame : public ::testing::Test {
public:
    // The shipped level pack built into the build tree.
    static std::string shippedDatabase();
    // A fresh database file made by running sql (schema and rows) in a temporary
    // folder of this test; returns its path. Fails the test on an SQL error.
    std::string makeDatabase(const std::string& sql);

    HeadlessGame();
    ~HeadlessGame() override;

protected:
    virtual GameConfig config() const { return GameConfig(); }
    void SetUp() override;
    void TearDown() override;

    // --- world ----------------------------------------------------------------------
    engine::Director* director() const;
    engine::Backend* backend() const { return m_backend.get(); }
    engine::Scene* runningScene() const;
    // First scene (runFirstScene) or a replacement, then one step so it is on stage.
    void runScene(engine::Scene* scene);
    void pushScene(engine::Scene* scene);
    std::string dataDir() const { return m_dataDir; }  // ends with '/'
    std::string databasePath() const;                  // the copy in dataDir
    // Copies source over the data folder's database and makes fresh SqliteDB and
    // LevelManager instances over it (loading the levels when config says so).
    void useDatabase(const std::string& source);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // --- time -----------------------------------------------------------------------
    // round(seconds × 60) director steps of 1/60 s.
    void advance(float seconds);
    void step(int frames = 1);

    // --- input (window pixels, top left) --------------------------------------------
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);
    // Down at the start, `steps` moves along the segment, up at the end.
    void drag(float x1, float y1, float x2, float y2, int steps = 10, int id = 0);
    // The same in the scene graph's coordinates (y up), for positions read off nodes.
    void tapWorld(const engine::Vec2& world);
    void tapNode(const engine::Node* node);  // the centre of its box on screen
    void keyBack();
    void keyMenu();

    // --- queries ----------------------------------------------------------------------
    // Depth-first in drawing order from root (default: the running scene); null if none.
    engine::Node* findByName(const std::string& name, engine::Node* root = nullptr) const;
    std::vector<engine::Node*> findAllByNamePrefix(const std::string& prefix, engine::Node* root = nullptr) const;
    engine::Node* findByClass(const std::string& className, engine::Node* root = nullptr) const;
    std::vector<engine::Node*> findAllByClass(const std::string& className, engine::Node* root = nullptr) const;
    template <class T>
    T* find(engine::Node* root = nullptr) const
    {
        return static_cast<T*>(findIf([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root));
    }
    // A node's position (its anchor point) in window pixels from the top left.
    engine::Vec2 windowPosition(const engine::Node* node) const;
    // Its content rectangle on screen: x, y of the top-left corner, width, height.
    engine::Rect windowBox(const engine::Node* node) const;
    engine::Vec2 windowCenter(const engine::Node* node) const;
    // Whether the node and all its ancestors are visible.
    static bool isShown(const engine::Node* node);

    // --- pixels -----------------------------------------------------------------------
    void drawFrame();                         // draws the running scene
    bool saveFrame(const std::string& path);  // draws, then writes a PNG
    engine::Rgba pixelAt(int x, int y);       // draws, then reads (top left)

    // --- spies ------------------------------------------------------------------------
    std::vector<AudioCall> audioCalls;
    std::vector<std::string> logLines;
    int audioCount(const std::string& op, const std::string& argument = "") const;
    bool logContains(const std::string& text) const;  // any line containing the text
    void clearSpies();

private:
    engine::Node* findIf(bool (*pred)(engine::Node*), engine::Node* root) const;
    template <class Pred>
    void collect(engine::Node* node, Pred pred, std::vector<engine::Node*>& out) const;
    void makeFreshData();

    std::unique_ptr<engine::Backend> m_backend;
    std::unique_ptr<engine::View> m_view;
    std::string m_tempRoot;  // removed in TearDown
    std::string m_dataDir;
    std::vector<std::string> m_savedSearchPaths;  // restored in TearDown
    int m_width = 0, m_height = 0;
    int m_logSink = -1;
    int m_databasesMade = 0;
    bool m_loadLevels = true;
};
