/*
 * Pairs a texture with a rectangle and holds a reference on that texture for as long as the frame
 * lives.
 */
#include "engine/ImageFrame.h"

#include "engine/Theatre.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"

namespace engine {

ImageFrame::ImageFrame(Texture* texture, const Rect& rect) : m_texture(texture), m_rect(rect)
{
    m_texture->retain();
}

ImageFrame::~ImageFrame()
{
    m_texture->release();
}

ImageFrame* ImageFrame::create(const std::string& file, const Rect& rect)
{
    return create(Theatre::shared()->getTextureStore()->loadTexture(file), rect);
}

ImageFrame* ImageFrame::create(Texture* texture, const Rect& rect)
{
    // Stops a null texture, such as one from a failed load, before the constructor calls retain()
    // on it.
    if (!texture)
        return nullptr;
    return adoptOrDelete(new ImageFrame(texture, rect), true);
}

}  // namespace engine
