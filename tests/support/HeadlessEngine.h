#pragma once
// HeadlessEngine: the GoogleTest fixture for tests that drive the engine headless, with
// nothing of the game: SDL's software renderer on an offscreen surface of the chosen
// size, bound to the theatre through the hosts' runner (host/Runner.h), the chosen
// language, a temporary data folder (removed afterwards) and the packaged files as
// search folders. Spies record every audio call and every log line. Time moves only when
// the test says so. HeadlessGame (the game's fixture) builds on it.
//
// Window pixels are measured from the top left, as a screenshot shows them; the scene
// graph's own coordinates have y up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {
class Theatre;
class Scene;
}  // namespace engine
class Runner;

struct SurfaceConfig {
    int width = 640;  // surface size in pixels; 640x1136 and 720x1280 are the usual two
    int height = 1136;
    std::string lang = "zh";  // "zh", "en" (or "" for the system locale)
    bool quietLog = true;     // keep log lines off stderr (the spy still sees them)

    SurfaceConfig& withSize(int w, int h)
    {
        width = w;
        height = h;
        return *this;
    }
    SurfaceConfig& withLang(const std::string& code)
    {
        lang = code;
        return *this;
    }
};

struct AudioCall {
    std::string op;        // "playEffect", "pauseBackgroundMusic", ...
    std::string argument;  // path, id or ""
};

class HeadlessEngine : public ::testing::Test {
public:
    HeadlessEngine();
    ~HeadlessEngine() override;

protected:
    virtual SurfaceConfig surface() const { return SurfaceConfig(); }
    void SetUp() override;
    void TearDown() override;
    // Every scene released and the surface gone (TearDown does it first; a fixture that
    // must release scenes before its own services goes calls it earlier).
    void closeSurface();
    // --- world ----------------------------------------------------------------------
    engine::Theatre* theatre() const;
    engine::Backend* backend() const;
    engine::Scene* runningScene() const;
    // First scene (runFirstScene) or a replacement, then one step so it is on stage.
    void runScene(engine::Scene* scene);
    void pushScene(engine::Scene* scene);
    std::string dataDir() const { return m_dataDir; }  // ends with '/'
    int width() const { return m_width; }
    int height() const { return m_height; }

    // --- time -----------------------------------------------------------------------
    // round(seconds × 60) theatre steps of 1/60 s.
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
    // Depth-first in drawing order from root (default: the current scene); null if none.
    engine::Node* findByName(const std::string& name, engine::Node* root = nullptr) const;
    std::vector<engine::Node*> findAllByNamePrefix(const std::string& prefix, engine::Node* root = nullptr) const;
    engine::Node* findByClass(const std::string& className, engine::Node* root = nullptr) const;
    std::vector<engine::Node*> findAllByClass(const std::string& className, engine::Node* root = nullptr) const;
    template <class T>
    T* find(engine::Node* root = nullptr) const
    {
        return static_cast<T*>(findIf([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root));
    }
    // A node's position (its pivot) in window pixels from the top left.
    engine::Vec2 windowPosition(const engine::Node* node) const;
    // Its content rectangle on screen: x, y of the top-left corner, width, height.
    engine::Rect windowBox(const engine::Node* node) const;
    engine::Vec2 windowCenter(const engine::Node* node) const;
    // Whether the node and all its ancestors are visible.
    static bool isShown(const engine::Node* node);

    // --- pixels -----------------------------------------------------------------------
    void drawFrame();                         // draws the current scene
    bool saveFrame(const std::string& path);  // draws, then writes a PNG
    engine::Rgba pixelAt(int x, int y);       // draws, then reads (top left)

    // --- spies ------------------------------------------------------------------------
    std::vector<AudioCall> audioCalls;
    std::vector<std::string> logLines;
    int audioCount(const std::string& op, const std::string& argument = "") const;
    bool logContains(const std::string& text) const;  // any line containing the text
    void clearSpies();

    // The temporary folder of this test (removed afterwards), ending without '/'.
    const std::string& tempRoot() const { return m_tempRoot; }

private:
    engine::Node* findIf(bool (*pred)(engine::Node*), engine::Node* root) const;
    template <class Pred>
    void collect(engine::Node* node, Pred pred, std::vector<engine::Node*>& out) const;

    std::unique_ptr<Runner> m_runner;
    std::string m_tempRoot;  // removed in TearDown
    std::string m_dataDir;
    int m_width = 0, m_height = 0;
    int m_logSink = -1;
};
