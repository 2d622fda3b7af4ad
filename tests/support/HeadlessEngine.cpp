/*
 * Runs the engine inside a test without a window: each test gets a temporary data folder, an
 * offscreen backend and a clock that moves only through step(). SetUp() prepares the shared engine
 * objects and then the Runner; TearDown() undoes this in an order that lets the scenes go while
 * their backend exists. Touches enter through the runner's view in window pixels, y down, while
 * node queries walk the running scene and flip its y-up coordinates into the same pixels. Log
 * lines and audio calls are collected in lists that tests can search and clear.
 */
#include "HeadlessEngine.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "engine/AudioPlayer.h"
#include "engine/Theatre.h"
#include "engine/KeyRouter.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "host/Runner.h"

namespace fs = std::filesystem;

// Defined here, where Runner is a complete type, as destroying the owned m_runner requires.
HeadlessEngine::HeadlessEngine() = default;
HeadlessEngine::~HeadlessEngine() = default;

// A failed ASSERT leaves this method at once, but gtest still calls TearDown(), which therefore
// has to cope with a half-finished setup.
void HeadlessEngine::SetUp()
{
    const SurfaceConfig cfg = surface();
    m_width = cfg.width;
    m_height = cfg.height;
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // mkdtemp() writes the final name over the X's, so this must be a writable array. m_tempRoot
    // is set only after it succeeds.
    char pattern[] = "/tmp/onestroke-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr) << "cannot make a temporary folder";
    m_tempRoot = pattern;
    m_dataDir = m_tempRoot + "/data/";
    fs::create_directories(m_dataDir);

    // Installed before the engine is set up, so that lines logged during the setup are recorded
    // too.
    m_logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
    engine::setLogToStderr(!cfg.quietLog);
    engine::AudioPlayer::shared()->setObserver([this](const std::string& op, const std::string& arg) {
        audioCalls.push_back({op, arg});
    });

    // The packaged files (the generated level pack first), and this test's data folder.
    engine::FileDescription files;
    files.applicationName = "onestroke-test";
    files.dataFolder = m_dataDir;
    files.searchFolders = {ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR};
    engine::FileAccess::shared()->describe(files);
    // The settings store, language and theatre are shared by the whole process, so what an earlier
    // test left in them is cleared before this one starts.
    engine::SettingsStore::reset();
    if (cfg.lang.empty())
        engine::clearLanguageOverride();
    else
        engine::setLanguageOverride(cfg.lang);

    engine::Theatre* d = engine::Theatre::shared();
    d->reset();
    m_runner = std::make_unique<Runner>(engine::Backend::createHeadless(m_width, m_height));
    ASSERT_TRUE(m_runner->ready()) << "cannot make the offscreen surface";
    // The interval set next is the same 1/60 s that step() passes to the theatre.
    m_runner->setFixedSteps(true);
    d->setFrameInterval(1.0 / 60);
    d->startDrawing();
}

// Can be called by a test and again by TearDown(), since resetting an empty pointer does nothing.
// Afterwards backend() returns null, and the touch and pixel methods, which use m_runner
// unchecked, must not be called.
void HeadlessEngine::closeSurface()
{
    // Scenes and textures go while the backend that made them still exists.
    m_runner.reset();
    engine::Theatre::shared()->startDrawing();
}

void HeadlessEngine::TearDown()
{
    // Goes first, while the audio observer and the log sink still record what the shutdown causes.
    // Both capture this, so they have to be removed before the fixture is destroyed.
    closeSurface();
    engine::AudioPlayer::shared()->setObserver(nullptr);
    engine::SettingsStore::reset();
    engine::clearLanguageOverride();
    engine::clearFixedTime();
    if (m_logSink >= 0)
        engine::removeLogSink(m_logSink);
    m_logSink = -1;
    engine::setLogToStderr(true);
    // With an error code remove_all() reports a failure instead of throwing, so a leftover folder
    // cannot fail the test.
    std::error_code ignored;
    if (!m_tempRoot.empty())
        fs::remove_all(m_tempRoot, ignored);
}

engine::Backend* HeadlessEngine::backend() const
{
    return m_runner ? &m_runner->backend() : nullptr;
}

// --- world --------------------------------------------------------------------------

engine::Theatre* HeadlessEngine::theatre() const
{
    return engine::Theatre::shared();
}

engine::Scene* HeadlessEngine::runningScene() const
{
    return theatre()->getCurrentScene();
}

// A scene handed over becomes current only with the next step, hence the step at the end. Until
// then it counts as pending, and checking that too keeps a second scene from being run as the
// first. On null the ASSERT leaves only this method; the calling test goes on.
void HeadlessEngine::runScene(engine::Scene* scene)
{
    ASSERT_NE(scene, nullptr) << "the page could not be made";
    if (theatre()->getSceneCount() == 0 && theatre()->pendingSceneChanges() == 0)
        theatre()->runFirstScene(scene);
    else
        theatre()->replaceScene(scene);
    step();
}

void HeadlessEngine::pushScene(engine::Scene* scene)
{
    ASSERT_NE(scene, nullptr) << "the page could not be made";
    theatre()->pushScene(scene);
    step();
}

// --- time ---------------------------------------------------------------------------

void HeadlessEngine::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        theatre()->step(1.0f / 60);
}

void HeadlessEngine::advance(float seconds)
{
    // Rounds to the nearest step because float seconds can fall just short: 0.7f * 60 is about
    // 41.9999993, which a plain cast would cut to 41 instead of 42. Less than half a step advances
    // nothing.
    step(static_cast<int>(std::lround(seconds * 60.0)));
}

// --- input --------------------------------------------------------------------------

void HeadlessEngine::touchDown(float x, float y, int id)
{
    // Window pixels are passed on as they are, without a flip. The id tells fingers apart, so a
    // touch needs the same id from down to up or cancel.
    m_runner->view().handleTouchDown(id, x, y);
}
void HeadlessEngine::touchMove(float x, float y, int id)
{
    m_runner->view().handleTouchMove(id, x, y);
}
void HeadlessEngine::touchUp(float x, float y, int id)
{
    m_runner->view().handleTouchUp(id, x, y);
}
void HeadlessEngine::touchCancel(float x, float y, int id)
{
    m_runner->view().handleTouchCancel(id, x, y);
}

// Both calls happen at one moment of game time, with no move and no step between them.
void HeadlessEngine::tap(float x, float y, int id)
{
    touchDown(x, y, id);
    touchUp(x, y, id);
}

// Sends evenly spaced moves, the last one on the end point: from x 100 to 300 in 4 steps they fall
// on 150, 200, 250 and 300. With steps at 0 there are no moves and the finger lifts at the end
// point directly. No game time passes.
void HeadlessEngine::drag(float x1, float y1, float x2, float y2, int steps, int id)
{
    touchDown(x1, y1, id);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, id);
    }
    touchUp(x2, y2, id);
}

void HeadlessEngine::tapWorld(const engine::Vec2& world)
{
    tap(world.x, float(m_height) - world.y);
}

// Taps the point at the middle of the node's box, not the node as such, so another node covering
// that point may take the touch.
void HeadlessEngine::tapNode(const engine::Node* node)
{
    ASSERT_NE(node, nullptr);
    engine::Vec2 c = windowCenter(node);
    tap(c.x, c.y);
}

void HeadlessEngine::keyBack()
{
    theatre()->getKeyRouter()->dispatchKey(engine::Key::Back);
}
void HeadlessEngine::keyMenu()
{
    theatre()->getKeyRouter()->dispatchKey(engine::Key::Menu);
}

// --- queries ------------------------------------------------------------------------

template <class Pred>
void HeadlessEngine::collect(engine::Node* node, Pred pred, std::vector<engine::Node*>& out) const
{
    // Visits a node before its children, in the order of getChildren(), which makes found.front()
    // the first match from the top of the tree. The root itself can match. With no running scene
    // the node is null and the result stays empty.
    if (!node)
        return;
    if (pred(node))
        out.push_back(node);
    for (engine::Node* child : node->getChildren())
        collect(child, pred, out);
}

engine::Node* HeadlessEngine::findIf(bool (*pred)(engine::Node*), engine::Node* root) const
{
    std::vector<engine::Node*> found;
    collect(root ? root : runningScene(), pred, found);
    return found.empty() ? nullptr : found.front();
}

engine::Node* HeadlessEngine::findByName(const std::string& name, engine::Node* root) const
{
    std::vector<engine::Node*> found;
    collect(
        root ? root : runningScene(), [&](engine::Node* n) { return n->getName() == name; }, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> HeadlessEngine::findAllByNamePrefix(const std::string& prefix, engine::Node* root) const
{
    std::vector<engine::Node*> found;
    // A name shorter than the prefix compares as different, and an empty prefix matches every node
    // visited.
    collect(
        root ? root : runningScene(),
        [&](engine::Node* n) { return n->getName().compare(0, prefix.size(), prefix) == 0; }, found);
    return found;
}

engine::Node* HeadlessEngine::findByClass(const std::string& className, engine::Node* root) const
{
    std::vector<engine::Node*> found = findAllByClass(className, root);
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> HeadlessEngine::findAllByClass(const std::string& className, engine::Node* root) const
{
    std::vector<engine::Node*> found;
    // Compares the whole class name, so "Sprite" does not match a longer name containing it.
    collect(
        root ? root : runningScene(), [&](engine::Node* n) { return n->className() == className; }, found);
    return found;
}

engine::Vec2 HeadlessEngine::windowPosition(const engine::Node* node) const
{
    // A node's position is in its parent's coordinates, so the parent converts it; a node without
    // one is taken to be in world coordinates already.
    engine::Vec2 world = node->getParent() ? node->getParent()->toWorld(node->getPosition()) : node->getPosition();
    return engine::Vec2(world.x, float(m_height) - world.y);
}

engine::Rect HeadlessEngine::windowBox(const engine::Node* node) const
{
    engine::Rect world = node->getWorldBoundingBox();
    // The flip swaps the edges: the highest world y becomes the window's top. On a surface 1280
    // high, a box from y 980 to 1020 starts at window y 260.
    return engine::Rect(world.getMinX(), float(m_height) - world.getMaxY(), world.size.width, world.size.height);
}

engine::Vec2 HeadlessEngine::windowCenter(const engine::Node* node) const
{
    engine::Rect box = windowBox(node);
    return engine::Vec2(box.getMidX(), box.getMidY());
}

// True only if the node and all its ancestors are visible. It says nothing about opacity, clipping
// or being inside the window, and a null node counts as shown.
bool HeadlessEngine::isShown(const engine::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// --- pixels -------------------------------------------------------------------------

void HeadlessEngine::drawFrame()
{
    // Draws the current state without a step, so looking at pixels does not advance the game.
    theatre()->drawScene(m_runner->backend().renderer());
    m_runner->backend().present();
}

bool HeadlessEngine::saveFrame(const std::string& path)
{
    drawFrame();
    return m_runner->backend().saveFrame(path);
}

engine::Rgba HeadlessEngine::pixelAt(int x, int y)
{
    // Draws afresh on each call, so a change made just before is seen without a step; reading many
    // pixels costs as many frames.
    drawFrame();
    return m_runner->backend().readPixel(x, y);
}

// --- spies --------------------------------------------------------------------------

int HeadlessEngine::audioCount(const std::string& op, const std::string& argument) const
{
    // An empty argument stands for any argument, so calls recorded with an empty one cannot be
    // counted on their own.
    int count = 0;
    for (const AudioCall& call : audioCalls)
        if (call.op == op && (argument.empty() || call.argument == argument))
            ++count;
    return count;
}

bool HeadlessEngine::logContains(const std::string& text) const
{
    for (const std::string& line : logLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Empties both records, so that later counts cover only what happens from here on.
void HeadlessEngine::clearSpies()
{
    audioCalls.clear();
    logLines.clear();
}
