/*
 * Prepares the shared director for each test and drives it by hand. SetUp resets it and plugs in
 * the fixture's view, image loader, text rasterizer and log sink; TearDown takes them out again.
 * In between, show and steps advance game time, drawFrame draws into the recording renderer, and
 * touches go straight to the touch router. Logged lines gather in m_log, which the log queries
 * search.
 */
#include "EngineTest.h"

#include "engine/Scene.h"
#include "engine/TouchRouter.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

void EngineTest::SetUp()
{
    engine::FileAccess::shared()->setSearchPaths(
        {ONESTROKE_RESOURCE_DIR, std::string(ONESTROKE_SOURCE_DIR) + "/tests/engine/fixtures"});
    m_view.setFrameSize(kWidth, kHeight);
    director()->reset();
    director()->setView(&m_view);
    director()->setImageLoader(&m_loader);
    director()->setTextRasterizer(&m_text);
    m_sink = engine::addLogSink([this](const std::string& line) { m_log.push_back(line); });
    engine::setLogToStderr(false);
}

void EngineTest::TearDown()
{
    // The director outlives the fixture, whose members it points at, so its pointers are cleared
    // before those members are destroyed. The sink goes too, because its lambda captures this.
    director()->reset();
    director()->setImageLoader(nullptr);
    director()->setTextRasterizer(nullptr);
    director()->setView(nullptr);
    engine::removeLogSink(m_sink);
    engine::setLogToStderr(true);
}

void EngineTest::show(engine::Scene* scene)
{
    director()->runFirstScene(scene);
    director()->step(0);
}

void EngineTest::steps(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        director()->step(dt);
}

const std::vector<RecordingRenderer::Draw>& EngineTest::drawFrame()
{
    director()->drawScene(&m_renderer);
    return m_renderer.draws();
}

void EngineTest::down(float x, float y, int id)
{
    director()->getTouchRouter()->handleTouchBegan(id, x, y);
}

void EngineTest::move(float x, float y, int id)
{
    director()->getTouchRouter()->handleTouchMoved(id, x, y);
}

void EngineTest::up(float x, float y, int id)
{
    director()->getTouchRouter()->handleTouchEnded(id, x, y);
}

void EngineTest::tap(float x, float y, int id)
{
    down(x, y, id);
    up(x, y, id);
}

bool EngineTest::logContains(const std::string& text) const
{
    return logCount(text) > 0;
}

int EngineTest::logCount(const std::string& text) const
{
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int n = 0;
    for (const std::string& line : m_log)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}
