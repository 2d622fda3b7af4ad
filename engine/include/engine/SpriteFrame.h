#pragma once
// A rectangle of a texture (in image pixels, origin at the image's top left) that a
// sprite or a nine-slice sprite can show.
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Null when the file cannot be loaded.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    Size getOriginalSize() const { return m_rect.size; }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect);
    Texture2D* m_texture;  // retained
    Rect m_rect;
};

}  // namespace engine
