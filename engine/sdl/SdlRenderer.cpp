/*
 * Draws triangles given with y pointing up through SDL_RenderGeometry, joining neighbours that
 * share a texture into one run. When a draw meets a picture that is still undecoded and can be
 * decoded off the thread, the renderer stops drawing and writes down the following draws and clip
 * changes as steps; flush() then decodes the pictures together and replays the steps in order.
 * beginFrame() comes first, as it reads the height used for flipping, and endFrame() sends what is
 * left.
 */
#include "SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Texture.h"
#include "engine/platform/SideWork.h"

namespace engine {
namespace {

// Threads besides the drawing one; a first frame rarely meets more new pictures.
const size_t kMostHelpers = 3;

// SDL counts y downwards from the top: at height 1280, y = 100 becomes 1180. Texture coordinates
// pass unchanged.
SDL_Vertex flipped(const Vertex& v, float height)
{
    SDL_Vertex out;
    out.position = {v.x, height - v.y};
    out.color = {v.r, v.g, v.b, v.a};
    out.tex_coord = {v.u, v.v};
    return out;
}

// The shared counter gives each index to one thread, so no two threads write the same slot of
// pixels. The caller works too: five textures take three helpers and the calling thread.
void decodeSideBySide(const std::vector<const Texture*>& textures)
{
    std::vector<void*> pixels(textures.size(), nullptr);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < textures.size(); i = next++)
            pixels[i] = textures[i]->loader()->decodePixels(textures[i]->pendingFile());
    };
    std::vector<SideWork> helpers(std::min(textures.size() - 1, kMostHelpers));
    for (SideWork& helper : helpers)
        helper.run(work);
    work();
    // All helpers must be done before pixels is read, and before the locals that work captures by
    // reference go away.
    for (SideWork& helper : helpers)
        helper.wait();
    // Back on the calling thread, because SDL's renderer must not be used from several threads.
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->takeDecoded(pixels[i]);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer)
{
    // Room for 1024 quads of four vertices and six indices; clear() keeps the capacity from run to
    // run.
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
    // Read once, so that vertices and clips of one frame are flipped by the same height.
    m_height = outputHeight();
    m_drawCalls = 0;
    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_clips.clear();
    m_writing = false;
    m_steps.clear();
    m_undecoded.clear();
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
    if (!m_writing && decodesLater(texture)) {
        // What was gathered so far lies beneath the steps to come, so it is drawn now. It also
        // leaves the run empty while writing, which makes later sendRun() calls do nothing.
        sendRun();
        m_writing = true;
    }
    if (m_writing) {
        writeDown(texture, vertices, vertexCount, indices, indexCount);
        return;
    }
    SDL_Texture* native = texture ? static_cast<SDL_Texture*>(texture->handle().native) : nullptr;
    if (texture && !native)
        return;  // a texture whose pixels failed to load draws nothing
    if (native != m_batchTexture && !m_indices.empty())
        sendRun();
    m_batchTexture = native;
    int base = static_cast<int>(m_vertices.size());
    float h = static_cast<float>(m_height);
    for (int i = 0; i < vertexCount; ++i)
        m_vertices.push_back(flipped(vertices[i], h));
    for (int i = 0; i < indexCount; ++i) {
        int index = indices[i];
        // Indices count from this call's first vertex; with four vertices already gathered, 0, 1,
        // 2 become 4, 5, 6.
        if (index < 0 || index >= vertexCount)
            index = 0;  // never let a bad index read past the run
        m_indices.push_back(base + index);
    }
}

bool SdlRenderer::decodesLater(const Texture* texture)
{
    return SideWork::besideTheCaller() && texture && !texture->isDecoded() && texture->loader() &&
           texture->loader()->decodesOffThread();
}

// As drawTriangles gathers runs, with the texture itself in place of its pixels, which
// may not be decoded yet; a texture whose pixels failed before draws nothing, as ever.
void SdlRenderer::writeDown(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount)
{
    // isDecoded() is asked first, since handle() would decode a waiting picture here, alone.
    if (texture && texture->isDecoded() && !texture->handle().native)
        return;
    // Listed once however often it is drawn, or it would be decoded twice. The list holds plain
    // pointers, so the texture must live until the flush.
    if (texture && !texture->isDecoded() &&
        std::find(m_undecoded.begin(), m_undecoded.end(), texture) == m_undecoded.end())
        m_undecoded.push_back(texture);
    // A clip step takes no triangles, so a draw after a clip change starts a new step even with
    // the same texture.
    if (m_steps.empty() || m_steps.back().clips || m_steps.back().texture != texture) {
        m_steps.emplace_back();
        m_steps.back().texture = texture;
    }
    Step& run = m_steps.back();
    const int base = static_cast<int>(run.vertices.size());
    const float h = static_cast<float>(m_height);
    for (int i = 0; i < vertexCount; ++i)
        run.vertices.push_back(flipped(vertices[i], h));
    for (int i = 0; i < indexCount; ++i) {
        int index = indices[i];
        if (index < 0 || index >= vertexCount)
            index = 0;
        run.indices.push_back(base + index);
    }
}

void SdlRenderer::sendWrittenFrame()
{
    m_writing = false;
    if (m_undecoded.size() > 1)
        decodeSideBySide(m_undecoded);
    m_undecoded.clear();  // one picture alone is decoded below, at its handle()
    for (const Step& step : m_steps) {
        if (step.clips) {
            setClip(step.clipped, step.clip);
            continue;
        }
        SDL_Texture* native = step.texture ? static_cast<SDL_Texture*>(step.texture->handle().native) : nullptr;
        if (step.texture && !native)
            continue;
        SDL_RenderGeometry(m_renderer, native, step.vertices.data(), static_cast<int>(step.vertices.size()),
                           step.indices.data(), static_cast<int>(step.indices.size()));
        ++m_drawCalls;
    }
    m_steps.clear();
}

void SdlRenderer::flush()
{
    // The replay leaves SDL with the last clip written down, so drawing can go on directly
    // afterwards.
    if (m_writing)
        sendWrittenFrame();
    sendRun();
}

void SdlRenderer::sendRun()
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
    // Triangles gathered under the old clip must be drawn before it changes.
    sendRun();
    // Round outwards so a clip on fractional edges keeps its border pixels.
    int x0 = static_cast<int>(std::floor(rect.getMinX()));
    int x1 = static_cast<int>(std::ceil(rect.getMaxX()));
    // At height 1280, a rectangle from y = 100.5 to 200.2 gets top 1079 and bottom 1180, 101 rows.
    int top = static_cast<int>(std::floor(m_height - rect.getMaxY()));
    int bottom = static_cast<int>(std::ceil(m_height - rect.getMinY()));
    SDL_Rect clip{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    // Each entry is already cut to those beneath it, so meeting the last one is enough, and
    // popping restores the outer clip.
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
    sendRun();
    if (!m_clips.empty())
        m_clips.pop_back();
    applyClip();
}

bool SdlRenderer::currentClip(Rect& out) const
{
    if (m_clips.empty())
        return false;
    const SDL_Rect& clip = m_clips.back();
    // Flipped back to y upwards, with the rounded and intersected edges: top 1079 and 101 rows at
    // height 1280 give y = 100.
    out = Rect(float(clip.x), float(m_height - clip.y - clip.h), float(clip.w), float(clip.h));
    return true;
}

void SdlRenderer::applyClip()
{
    const bool clipped = !m_clips.empty();
    const SDL_Rect clip = clipped ? m_clips.back() : SDL_Rect{};
    if (!m_writing) {
        setClip(clipped, clip);
        return;
    }
    // While writing, SDL's clip must stay as it is until the replay reaches this point between the
    // draws.
    Step change;
    change.clips = true;
    change.clipped = clipped;
    change.clip = clip;
    m_steps.push_back(change);
}

void SdlRenderer::setClip(bool clipped, const SDL_Rect& clip)
{
    if (!clipped) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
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
    // Comes before the clip is lifted, so the last triangles are still cut by it.
    flush();
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
}

}  // namespace engine
