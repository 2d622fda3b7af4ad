/*
 * Pairs a texture with a rectangle inside it, and holds one reference to the texture from
 * construction until destruction. Creating from a file first gets the texture from the director's
 * texture store.
 */
#include "engine/ImageFrame.h"

#include "engine/Director.h"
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
    return createWithTexture(Director::shared()->getTextureStore()->addImage(file), rect);
}

ImageFrame* ImageFrame::createWithTexture(Texture* texture, const Rect& rect)
{
    // The constructor calls retain() through the pointer, so a null texture has to stop here.
    if (!texture)
        return nullptr;
    return adoptOrDelete(new ImageFrame(texture, rect), true);
}

}  // namespace engine
