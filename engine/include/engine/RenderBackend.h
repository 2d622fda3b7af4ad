#pragma once
// The seam between the scene graph and whatever draws it. A visit of the node tree
// turns every visible node into textured, coloured triangles in window pixels with
// y pointing up and the origin at the lower left; the backend flips y, batches runs
// that share a texture, and owns the pixels. The SDL backend implements all three
// interfaces below; the theatre is handed one of each by the host (or by a test).
#include <cstdint>
#include <string>

#include "engine/Types.h"

namespace engine {

class Texture;

struct Vertex {
    float x, y;          // window pixels, y up
    uint8_t r, g, b, a;  // colour multiplied with the texture (premultiplied: no)
    float u, v;          // texture coordinates 0..1, v = 0 at the top of the image
};

// Pixels that a texture wraps; made by the backend, released with the texture.
struct TextureHandle {
    void* native = nullptr;  // e.g. SDL_Texture*
    int width = 0;           // pixels
    int height = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Rgba& clear) = 0;
    // Triangles: every three indices make one. texture null means untextured colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    // Clip rectangle in window pixels, y up; nested clips intersect.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;
    // The clip in force (window pixels, y up; nested clips already intersected), so a
    // visit can skip what it would hide. False when nothing is clipped or the renderer
    // does not say.
    virtual bool currentClip(Rect& out) const
    {
        (void)out;
        return false;
    }
    virtual void endFrame() = 0;
};

// Loads image files into textures.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Full path of a PNG (or other image) → pixels; false when it cannot be read.
    virtual bool loadImage(const std::string& fullPath, TextureHandle& out) = 0;
    // The image's size read from the file's header, without decoding it; false when the
    // loader cannot tell (the image is then decoded at once). With a size, the texture
    // cache leaves the decoding to the first draw, so images never shown (the pressed
    // look of a button, say) cost nothing.
    virtual bool readImageSize(const std::string& fullPath, int& width, int& height)
    {
        (void)fullPath;
        (void)width;
        (void)height;
        return false;
    }
    virtual void releaseTexture(TextureHandle& handle) = 0;

    // loadImage in two halves, so the pictures a frame is about to show first can be
    // decoded side by side on other threads: decodePixels may run on any thread (null
    // when the file cannot be read, with a log line), textureFromPixels only where the
    // frames are drawn, and it frees the pixels whatever comes of it. A loader that says
    // false to decodesOffThread is only ever asked for loadImage.
    virtual bool decodesOffThread() const { return false; }
    virtual void* decodePixels(const std::string& fullPath)
    {
        (void)fullPath;
        return nullptr;
    }
    virtual bool textureFromPixels(void* pixels, TextureHandle& out)
    {
        (void)pixels;
        (void)out;
        return false;
    }
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

struct TextDefinition {
    std::string text;      // UTF-8, may hold '\n'
    std::string fontName;  // "Arial", "Helvetica", or a font file's resource path ("fonts/X.ttf")
    float fontSize = 12;   // pixels
    Size dimensions;       // (0, 0): as large as the text; else wrap and align inside
    HorizontalAlign hAlign = HorizontalAlign::Center;
    VerticalAlign vAlign = VerticalAlign::Center;
};

// Renders text white on transparent; labels colour it with vertex colour.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // false when the font cannot be found or the text is empty (out stays empty).
    virtual bool renderText(const TextDefinition& def, TextureHandle& out) = 0;
};

}  // namespace engine
