#pragma once
// A nine-slice sprite: a texture rectangle cut by its centre rectangle into a 3×3 grid.
// Drawn at its size: the four corners keep their size, the edges stretch along their
// length and the centre both ways. When the size is smaller than the two corners
// together, the corners shrink in proportion. Placed by its centre.
//
// The centre rectangle lies inside the texture rectangle, in the rectangle's own pixels
// (origin at its top left): (left, top, centre width, centre height). An empty centre
// rectangle cuts the image in thirds. setFrame swaps the image and resets the size to
// the frame's size; the centre rectangle stays.
#include <string>

#include "engine/Node.h"
#include "engine/RenderBackend.h"

namespace engine {

class ImageFrame;
class Texture;

class NineSliceSprite : public Node {
public:
    static NineSliceSprite* create();
    // Null when the file cannot be loaded.
    static NineSliceSprite* create(const std::string& file, const Rect& rect, const Rect& centreRect);
    static NineSliceSprite* create(const std::string& file);
    static NineSliceSprite* create(ImageFrame* frame, const Rect& centreRect);
    ~NineSliceSprite() override;

    void setFrame(ImageFrame* frame);
    const Rect& getCentreRect() const { return m_centreRect; }
    const Rect& getTextureRect() const { return m_rect; }
    Texture* getTexture() const { return m_texture; }

    void setSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity) override;
    std::string dumpTexture() const override;

protected:
    bool init() override;
    bool init(const std::string& file, const Rect& rect, const Rect& centreRect);
    bool init(ImageFrame* frame, const Rect& centreRect);
    NineSliceSprite();

private:
    void setImage(Texture* texture, const Rect& rect);
    void layoutGrid();

    Texture* m_texture = nullptr;  // retained
    Rect m_rect;
    Rect m_centreRect;
    bool m_gridDirty = true;
    Vertex m_vertices[16];  // 4×4 grid in node space, before the world transform
    Vertex m_worldVertices[16];
};

}  // namespace engine
