/*
 * Pairs a texture with a rectangle and keeps the texture retained for the frame's lifetime. The
 * constructor and destructor use the texture without a null test, so frames must be made through
 * createWithTexture, which returns null for a null texture.
 */
#include "engine/SpriteFrame.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect) : m_texture(texture), m_rect(rect)
{
    m_texture->retain();
}

SpriteFrame::~SpriteFrame()
{
    m_texture->release();
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect)
{
    return createWithTexture(Director::getInstance()->getTextureCache()->addImage(file), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture)
        return nullptr;
    return adoptOrDelete(new SpriteFrame(texture, rect), true);
}

}  // namespace engine
