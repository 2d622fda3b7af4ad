#pragma once
// Fixture for the engine's own tests: a theatre over a 640×960 view with the test
// image loader (real PNGs from Resources/, sizes from their headers), the box text
// rasterizer and a recording renderer; a spy on the log; touches in window pixels
// (y down) and fixed 1/60 s steps. reset() after each test leaves the singleton clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxTextRasterizer.h"
#include "PngHeaderLoader.h"
#include "RecordingRenderer.h"
#include "engine/Theatre.h"
#include "engine/View.h"

namespace engine {
class Scene;
}

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 640, kHeight = 960;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    engine::Theatre* theatre() const { return engine::Theatre::shared(); }
    // Runs the scene and applies it (one step of no time).
    void show(engine::Scene* scene);
    void steps(int count, float dt = kFrame);
    const std::vector<RecordingRenderer::Draw>& drawFrame();

    // Window pixels from the top left, as the host sends them.
    void down(float x, float y, int id = 0);
    void move(float x, float y, int id = 0);
    void up(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);
    // The same point given with y up (scene-graph coordinates).
    void tapWorld(float x, float y) { tap(x, kHeight - y); }

    bool logContains(const std::string& text) const;
    int logCount(const std::string& text) const;

    engine::View m_view;
    PngHeaderLoader m_loader;
    BoxTextRasterizer m_text;
    RecordingRenderer m_renderer;
    std::vector<std::string> m_log;

private:
    int m_sink = 0;
};
