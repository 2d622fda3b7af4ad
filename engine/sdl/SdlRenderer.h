#pragma once
// Draws the scene graph's triangles with SDL_RenderGeometry. Consecutive triangles
// that share a texture are gathered into one call; a change of texture or clip, or
// the end of the frame, sends the gathered run. Vertices come in with y up; SDL
// wants y down, so every y (and every clip rectangle) is flipped against the
// output height.
#include <SDL.h>

#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    void beginFrame(const Rgba& clear) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    bool currentClip(Rect& out) const override;
    void endFrame() override;

    // Sends whatever is gathered (also called before reading pixels back).
    void flush();

private:
    void applyClip();
    int outputHeight() const;

    SDL_Renderer* m_renderer;
    SDL_Texture* m_batchTexture = nullptr;  // texture of the gathered run; null: colour only
    std::vector<SDL_Vertex> m_vertices;     // gathered run, already flipped
    std::vector<int> m_indices;
    std::vector<SDL_Rect> m_clips;  // SDL clip rectangles (y down), innermost last
    int m_height = 0;               // output height, read at beginFrame
    int m_drawCalls = 0;
};

}  // namespace engine
