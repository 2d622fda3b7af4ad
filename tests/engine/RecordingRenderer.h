#pragma once
// A Renderer that keeps every call of the last frame, for tests that check what the
// scene graph emits: which texture, which vertices, in which order.
#include <vector>

#include "engine/RenderBackend.h"

class RecordingRenderer : public engine::Renderer {
public:
    struct Draw {
        engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };

    void beginFrame(const engine::Rgba& clear) override;
    void drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const engine::Rect& rect) override { m_clips.push_back(rect); }
    void popClip() override { m_clips.pop_back(); }
    void endFrame() override { ++m_framesEnded; }

    const std::vector<Draw>& draws() const { return m_draws; }
    int framesEnded() const { return m_framesEnded; }
    // Axis-aligned bounds of one draw's vertices.
    static engine::Rect bounds(const Draw& draw);

private:
    std::vector<Draw> m_draws;
    std::vector<engine::Rect> m_clips;
    int m_framesEnded = 0;
};
