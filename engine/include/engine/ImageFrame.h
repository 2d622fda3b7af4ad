#pragma once
// A rectangle of a texture (in image pixels, origin at the image's top left) that a
// sprite or a nine-slice sprite can show.
#include <string>

#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

class Texture;

class ImageFrame : public RefCounted {
public:
    // Null when the file cannot be loaded.
    static ImageFrame* create(const std::string& file, const Rect& rect);
    static ImageFrame* create(Texture* texture, const Rect& rect);
    ~ImageFrame() override;

    Texture* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }

private:
    ImageFrame(Texture* texture, const Rect& rect);
    Texture* m_texture;  // retained
    Rect m_rect;
};

}  // namespace engine
