#pragma once
// A textured rectangle: shows a rectangle of a texture (image pixels, origin at the
// image's top left) at the size of that rectangle, which is its size. Placed by its
// centre. Vertex colour is the sprite's colour with its drawn opacity.
//
// setTexture keeps the texture rectangle (so a swapped image of the same size shows
// in the same place and scale) except when the sprite had no texture yet: then it takes
// the whole image. setTextureRect also sets the size.
#include <string>

#include "engine/Node.h"
#include "engine/RenderBackend.h"

namespace engine {

class ImageFrame;
class Texture;

class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the file cannot be loaded (the texture store logs it).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* create(Texture* texture);
    static Sprite* create(Texture* texture, const Rect& rect);
    static Sprite* create(ImageFrame* frame);
    ~Sprite() override;

    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture; }
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    virtual void setFrame(ImageFrame* frame);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity) override;
    std::string dumpTexture() const override;

protected:
    bool init() override;
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    bool init(Texture* texture);
    bool init(Texture* texture, const Rect& rect);
    bool init(ImageFrame* frame);
    Sprite();
    // Where the quad lies in node space; labels place their text inside their box.
    virtual Rect quadRect() const;

    Texture* m_texture = nullptr;  // retained
    Rect m_rect;

private:
    bool m_flippedX = false;
    bool m_flippedY = false;
    Vertex m_quad[4];
};

}  // namespace engine
