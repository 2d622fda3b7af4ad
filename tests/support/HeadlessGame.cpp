#include "HeadlessGame.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/KeyRouter.h"
#include "engine/Scene.h"
#include "engine/TextureStore.h"
#include "engine/View.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "services/GameSingletons.h"
#include "shell/GameFiles.h"
#include "engine/platform/SettingsStore.h"

namespace fs = std::filesystem;

HeadlessGame::HeadlessGame() = default;
HeadlessGame::~HeadlessGame() = default;

std::string HeadlessGame::shippedDatabase()
{
    return std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
}

void HeadlessGame::SetUp()
{
    GameConfig cfg = config();
    m_width = cfg.width;
    m_height = cfg.height;
    m_loadLevels = cfg.loadLevels;
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    char pattern[] = "/tmp/onestroke-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr) << "cannot make a temporary folder";
    m_tempRoot = pattern;
    m_dataDir = m_tempRoot + "/data/";
    fs::create_directories(m_dataDir);

    m_logSink = engine::addLogSink([this](const std::string& line) { logLines.push_back(line); });
    engine::setLogToStderr(!cfg.quietLog);
    engine::AudioPlayer::shared()->setObserver([this](const std::string& op, const std::string& arg) {
        audioCalls.push_back({op, arg});
    });

    // The game's files as the host describes them, over this test's data folder.
    engine::FileAccess::shared()->describe(
        GameFiles::describe({ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR}, m_dataDir));
    m_savedSearchPaths = engine::FileAccess::shared()->getSearchPaths();
    engine::SettingsStore::reset();
    GameSingletons::resetForTesting();  // each service made afresh over this folder
    if (cfg.lang.empty())
        engine::clearLanguageOverride();
    else
        engine::setLanguageOverride(cfg.lang);

    m_backend = engine::Backend::createHeadless(m_width, m_height);
    ASSERT_TRUE(m_backend) << "cannot make the offscreen surface";
    m_view.reset(new engine::View(engine::Size(float(m_width), float(m_height))));
    engine::Director* d = engine::Director::shared();
    d->reset();
    d->setView(m_view.get());
    d->setImageLoader(m_backend->imageLoader());
    d->setTextRasterizer(m_backend->textRasterizer());
    d->setFrameInterval(1.0 / 60);
    d->startDrawing();

    if (cfg.database != "none")
        useDatabase(cfg.database.empty() ? shippedDatabase() : cfg.database);
}

void HeadlessGame::TearDown()
{
    engine::Director* d = engine::Director::shared();
    d->reset();  // scenes and textures go while the backend that made them still exists
    d->setImageLoader(nullptr);
    d->setTextRasterizer(nullptr);
    d->setView(nullptr);
    d->startDrawing();
    GameSingletons::resetForTesting();
    m_backend.reset();
    m_view.reset();
    engine::AudioPlayer::shared()->setObserver(nullptr);
    if (!m_savedSearchPaths.empty())
        engine::FileAccess::shared()->setSearchPaths(m_savedSearchPaths);
    engine::SettingsStore::reset();
    engine::clearLanguageOverride();
    engine::clearFixedTime();
    if (m_logSink >= 0)
        engine::removeLogSink(m_logSink);
    m_logSink = -1;
    engine::setLogToStderr(true);
    std::error_code ignored;
    if (!m_tempRoot.empty())
        fs::remove_all(m_tempRoot, ignored);
}

std::string HeadlessGame::databasePath() const
{
    return m_dataDir + "dral_0_2.db";
}

void HeadlessGame::makeFreshData()
{
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    SqliteDB::sharedDB();
    if (m_loadLevels)
        LevelManager::sharedManager()->initial();
}

void HeadlessGame::useDatabase(const std::string& source)
{
    // Close the old copy before overwriting it.
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    std::error_code error;
    ASSERT_FALSE(source.empty()) << "no database to copy (is the level pack built?)";
    fs::copy_file(source, databasePath(), fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "cannot copy " << source << ": " << error.message();
    // The test's database is also the packaged one, as the player's copy always comes
    // from the pack; otherwise start-up would add the shipped levels to it.
    const std::string package = m_tempRoot + "/package";
    fs::create_directories(package);
    fs::copy_file(source, package + "/dral_0_2.db", fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "cannot copy " << source << ": " << error.message();
    std::vector<std::string> paths = m_savedSearchPaths;
    paths.insert(paths.begin(), package);
    engine::FileAccess::shared()->setSearchPaths(paths);
    makeFreshData();
}

std::string HeadlessGame::makeDatabase(const std::string& sql)
{
    std::string path = m_tempRoot + "/made-" + std::to_string(++m_databasesMade) + ".db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << "\nin: " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
    return path;
}

// --- world --------------------------------------------------------------------------

engine::Director* HeadlessGame::director() const
{
    return engine::Director::shared();
}

engine::Scene* HeadlessGame::runningScene() const
{
    return director()->getRunningScene();
}

void HeadlessGame::runScene(engine::Scene* scene)
{
    ASSERT_NE(scene, nullptr) << "the page could not be made";
    if (director()->getSceneCount() == 0 && director()->pendingSceneChanges() == 0)
        director()->runFirstScene(scene);
    else
        director()->replaceScene(scene);
    step();
}

void HeadlessGame::pushScene(engine::Scene* scene)
{
    ASSERT_NE(scene, nullptr) << "the page could not be made";
    director()->pushScene(scene);
    step();
}

// --- time ---------------------------------------------------------------------------

void HeadlessGame::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        director()->step(1.0f / 60);
}

void HeadlessGame::advance(float seconds)
{
    step(static_cast<int>(std::lround(seconds * 60.0)));
}

// --- input --------------------------------------------------------------------------

void HeadlessGame::touchDown(float x, float y, int id)
{
    m_view->handleTouchBegan(id, x, y);
}
void HeadlessGame::touchMove(float x, float y, int id)
{
    m_view->handleTouchMoved(id, x, y);
}
void HeadlessGame::touchUp(float x, float y, int id)
{
    m_view->handleTouchEnded(id, x, y);
}
void HeadlessGame::touchCancel(float x, float y, int id)
{
    m_view->handleTouchCancelled(id, x, y);
}

void HeadlessGame::tap(float x, float y, int id)
{
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void HeadlessGame::drag(float x1, float y1, float x2, float y2, int steps, int id)
{
    touchDown(x1, y1, id);
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, id);
    }
    touchUp(x2, y2, id);
}

void HeadlessGame::tapWorld(const engine::Vec2& world)
{
    tap(world.x, float(m_height) - world.y);
}

void HeadlessGame::tapNode(const engine::Node* node)
{
    ASSERT_NE(node, nullptr);
    engine::Vec2 c = windowCenter(node);
    tap(c.x, c.y);
}

void HeadlessGame::keyBack()
{
    director()->getKeyRouter()->dispatchKey(engine::Key::Back);
}
void HeadlessGame::keyMenu()
{
    director()->getKeyRouter()->dispatchKey(engine::Key::Menu);
}

// --- queries ------------------------------------------------------------------------

template <class Pred>
void HeadlessGame::collect(engine::Node* node, Pred pred, std::vector<engine::Node*>& out) const
{
    if (!node)
        return;
    if (pred(node))
        out.push_back(node);
    for (engine::Node* child : node->getChildren())
        collect(child, pred, out);
}

engine::Node* HeadlessGame::findIf(bool (*pred)(engine::Node*), engine::Node* root) const
{
    std::vector<engine::Node*> found;
    collect(root ? root : runningScene(), pred, found);
    return found.empty() ? nullptr : found.front();
}

engine::Node* HeadlessGame::findByName(const std::string& name, engine::Node* root) const
{
    std::vector<engine::Node*> found;
    collect(
        root ? root : runningScene(), [&](engine::Node* n) { return n->getName() == name; }, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> HeadlessGame::findAllByNamePrefix(const std::string& prefix, engine::Node* root) const
{
    std::vector<engine::Node*> found;
    collect(
        root ? root : runningScene(),
        [&](engine::Node* n) { return n->getName().compare(0, prefix.size(), prefix) == 0; }, found);
    return found;
}

engine::Node* HeadlessGame::findByClass(const std::string& className, engine::Node* root) const
{
    std::vector<engine::Node*> found = findAllByClass(className, root);
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> HeadlessGame::findAllByClass(const std::string& className, engine::Node* root) const
{
    std::vector<engine::Node*> found;
    collect(
        root ? root : runningScene(), [&](engine::Node* n) { return n->className() == className; }, found);
    return found;
}

engine::Vec2 HeadlessGame::windowPosition(const engine::Node* node) const
{
    engine::Vec2 world = node->getParent() ? node->getParent()->toWorldSpace(node->getPosition()) : node->getPosition();
    return engine::Vec2(world.x, float(m_height) - world.y);
}

engine::Rect HeadlessGame::windowBox(const engine::Node* node) const
{
    engine::Rect world = node->getWorldBoundingBox();
    return engine::Rect(world.getMinX(), float(m_height) - world.getMaxY(), world.size.width, world.size.height);
}

engine::Vec2 HeadlessGame::windowCenter(const engine::Node* node) const
{
    engine::Rect box = windowBox(node);
    return engine::Vec2(box.getMidX(), box.getMidY());
}

bool HeadlessGame::isShown(const engine::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// --- pixels -------------------------------------------------------------------------

void HeadlessGame::drawFrame()
{
    director()->drawScene(m_backend->renderer());
    m_backend->present();
}

bool HeadlessGame::saveFrame(const std::string& path)
{
    drawFrame();
    return m_backend->saveFrame(path);
}

engine::Rgba HeadlessGame::pixelAt(int x, int y)
{
    drawFrame();
    return m_backend->readPixel(x, y);
}

// --- spies --------------------------------------------------------------------------

int HeadlessGame::audioCount(const std::string& op, const std::string& argument) const
{
    int count = 0;
    for (const AudioCall& call : audioCalls)
        if (call.op == op && (argument.empty() || call.argument == argument))
            ++count;
    return count;
}

bool HeadlessGame::logContains(const std::string& text) const
{
    for (const std::string& line : logLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void HeadlessGame::clearSpies()
{
    audioCalls.clear();
    logLines.clear();
}
