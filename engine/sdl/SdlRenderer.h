#pragma once
// Draws the scene graph's triangles with SDL_RenderGeometry. Consecutive triangles
// that share a texture are gathered into one call; a change of texture or clip, or
// the end of the frame, sends the gathered run. Vertices come in with y up; SDL
// wants y down, so every y (and every clip rectangle) is flipped against the
// output height.
//
// A picture not decoded yet (its first draw) is not decoded on the spot: from there on
// the frame is written down rather than sent, the pictures it met are decoded side by
// side on a few threads at its end, and then the frame is sent as written. A first
// frame of several new pictures so waits for the largest of them rather than for all
// in turn, and pictures it does not show stay undecoded. Where there are no threads
// each picture is decoded where it is met.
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
    // A run of triangles or a change of clip, kept while the frame is written down.
    struct Step {
        const Texture* texture = nullptr;  // the run's; null: colour only
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool clips = false;  // a clip change rather than a run
        bool clipped = false;
        SDL_Rect clip{};
    };

    void sendRun();
    void applyClip();
    void setClip(bool clipped, const SDL_Rect& clip);
    int outputHeight() const;
    // Whether this texture's first draw starts writing the frame down.
    static bool decodesLater(const Texture* texture);
    void writeDown(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    // Decodes the pictures met while writing down, side by side, and sends the frame.
    void sendWrittenFrame();

    SDL_Renderer* m_renderer;
    SDL_Texture* m_batchTexture = nullptr;  // texture of the gathered run; null: colour only
    std::vector<SDL_Vertex> m_vertices;     // gathered run, already flipped
    std::vector<int> m_indices;
    std::vector<SDL_Rect> m_clips;  // SDL clip rectangles (y down), innermost last
    int m_height = 0;               // output height, read at beginFrame
    int m_drawCalls = 0;
    bool m_writing = false;                   // the rest of the frame is written down
    std::vector<Step> m_steps;                // what was written down, in order
    std::vector<const Texture*> m_undecoded;  // met while writing down, each once
};

}  // namespace engine
