#include "SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Texture.h"

namespace engine {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer)
{
    m_vertices.reserve(4096);
    m_indices.reserve(6144);
}

int SdlRenderer::outputHeight() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void SdlRenderer::beginFrame(const Rgba& clear)
{
    m_height = outputHeight();
    m_drawCalls = 0;
    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0)
        return;
    SDL_Texture* native = texture ? static_cast<SDL_Texture*>(texture->handle().native) : nullptr;
    if (texture && !native)
        return;  // a texture whose pixels failed to load draws nothing
    if (native != m_batchTexture && !m_indices.empty())
        flush();
    m_batchTexture = native;
    int base = static_cast<int>(m_vertices.size());
    float h = static_cast<float>(m_height);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position = {v.x, h - v.y};
        out.color = {v.r, v.g, v.b, v.a};
        out.tex_coord = {v.u, v.v};
        m_vertices.push_back(out);
    }
    for (int i = 0; i < indexCount; ++i) {
        int index = indices[i];
        if (index < 0 || index >= vertexCount)
            index = 0;  // never let a bad index read past the run
        m_indices.push_back(base + index);
    }
}

void SdlRenderer::flush()
{
    if (m_indices.empty())
        return;
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void SdlRenderer::pushClip(const Rect& rect)
{
    flush();
    // Round outwards so a clip on fractional edges keeps its border pixels.
    int x0 = static_cast<int>(std::floor(rect.getMinX()));
    int x1 = static_cast<int>(std::ceil(rect.getMaxX()));
    int top = static_cast<int>(std::floor(m_height - rect.getMaxY()));
    int bottom = static_cast<int>(std::ceil(m_height - rect.getMinY()));
    SDL_Rect clip{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (!m_clips.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &m_clips.back(), &both))
            both = {clip.x, clip.y, 0, 0};
        clip = both;
    }
    m_clips.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip()
{
    flush();
    if (!m_clips.empty())
        m_clips.pop_back();
    applyClip();
}

bool SdlRenderer::currentClip(Rect& out) const
{
    if (m_clips.empty())
        return false;
    const SDL_Rect& clip = m_clips.back();
    out = Rect(float(clip.x), float(m_height - clip.y - clip.h), float(clip.w), float(clip.h));
    return true;
}

void SdlRenderer::applyClip()
{
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect& clip = m_clips.back();
    if (clip.w <= 0 || clip.h <= 0) {
        // SDL treats an empty rectangle as "no clip"; a one-pixel clip off the surface hides all.
        SDL_Rect nothing{-10, -10, 1, 1};
        SDL_RenderSetClipRect(m_renderer, &nothing);
        return;
    }
    SDL_RenderSetClipRect(m_renderer, &clip);
}

void SdlRenderer::endFrame()
{
    flush();
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
}

}  // namespace engine
