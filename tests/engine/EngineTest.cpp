/*
 * Connects the shared theatre to view, image loader, text rasterizer and log list owned by the
 * fixture, and disconnects them after each test. Tests put a scene on stage, advance time in
 * steps, send touches through the router and read back recorded draws or log lines. Stepping and
 * drawing are separate calls, so a test decides when each happens.
 */
#include "EngineTest.h"

#include "engine/Scene.h"
#include "engine/TouchRouter.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

void EngineTest::SetUp()
{
    engine::FileAccess::shared()->setSearchFolders(
        {ONESTROKE_RESOURCE_DIR, std::string(ONESTROKE_SOURCE_DIR) + "/tests/engine/fixtures"});
    m_view.setSurfaceSize(kWidth, kHeight);
    theatre()->reset();
    theatre()->setView(&m_view);
    theatre()->setImageLoader(&m_loader);
    theatre()->setTextRasterizer(&m_text);
    // The sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
    m_sink = engine::addLogSink([this](const std::string& line) { m_log.push_back(line); });
    engine::setLogToStderr(false);
}

void EngineTest::TearDown()
{
    // The theatre outlives the fixture, so after the reset its pointers to fixture members are
    // cleared.
    theatre()->reset();
    theatre()->setImageLoader(nullptr);
    theatre()->setTextRasterizer(nullptr);
    theatre()->setView(nullptr);
    engine::removeLogSink(m_sink);
    engine::setLogToStderr(true);
}

void EngineTest::show(engine::Scene* scene)
{
    theatre()->runFirstScene(scene);
    theatre()->step(0);
}

void EngineTest::steps(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        theatre()->step(dt);
}

const std::vector<RecordingRenderer::Draw>& EngineTest::drawFrame()
{
    theatre()->drawScene(&m_renderer);
    return m_renderer.draws();
}

void EngineTest::down(float x, float y, int id)
{
    theatre()->getTouchRouter()->handleTouchDown(id, x, y);
}

void EngineTest::move(float x, float y, int id)
{
    theatre()->getTouchRouter()->handleTouchMove(id, x, y);
}

void EngineTest::up(float x, float y, int id)
{
    theatre()->getTouchRouter()->handleTouchUp(id, x, y);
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
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    int n = 0;
    for (const std::string& line : m_log)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}
