/*
 * Copies each draw's vertices and indices, so they stay readable after the caller reuses its
 * buffers, until beginFrame drops them; the texture is kept as a bare pointer.
 */
#include "RecordingRenderer.h"

#include <algorithm>

void RecordingRenderer::beginFrame(const engine::Rgba& clear)
{
    (void)clear;
    m_draws.clear();
}

void RecordingRenderer::drawTriangles(engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                                      const int* indices, int indexCount)
{
    m_draws.push_back(Draw{texture, std::vector<engine::Vertex>(vertices, vertices + vertexCount),
                           std::vector<int>(indices, indices + indexCount)});
}

engine::Rect RecordingRenderer::bounds(const Draw& draw)
{
    // The loop starts from the first vertex, so an empty draw gets a default Rect.
    if (draw.vertices.empty())
        return {};
    float minX = draw.vertices[0].x, maxX = minX, minY = draw.vertices[0].y, maxY = minY;
    for (const engine::Vertex& v : draw.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}
