/*
 * Draws a rectangular part of a texture as a quad of two triangles. The file, frame and
 * whole-texture forms of init narrow down to the one taking a texture and a rect, which sets both
 * through the ordinary setters. The rect also decides the node's size, and draw() turns it into
 * texture coordinates. The sprite holds one reference to its current texture, taken in
 * setTexture() and given back there or in the destructor.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/Theatre.h"
#include "engine/ImageFrame.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"

namespace engine {

namespace {

// Both triangles share the diagonal between corners 1 and 2, following the corner order built in
// draw().
const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

}  // namespace

Sprite::Sprite()
{
    setPivot(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite()
{
    if (m_texture)
        m_texture->release();
}

Sprite* Sprite::create()
{
    Sprite* s = new Sprite();
    return adoptOrDelete(s, s->init());
}

Sprite* Sprite::create(const std::string& file)
{
    Sprite* s = new Sprite();
    return adoptOrDelete(s, s->init(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    Sprite* s = new Sprite();
    return adoptOrDelete(s, s->init(file, rect));
}

Sprite* Sprite::create(Texture* texture)
{
    Sprite* s = new Sprite();
    return adoptOrDelete(s, s->init(texture));
}

Sprite* Sprite::create(Texture* texture, const Rect& rect)
{
    Sprite* s = new Sprite();
    return adoptOrDelete(s, s->init(texture, rect));
}

Sprite* Sprite::create(ImageFrame* frame)
{
    Sprite* s = new Sprite();
    return adoptOrDelete(s, s->init(frame));
}

bool Sprite::init()
{
    return Node::init();
}

bool Sprite::init(const std::string& file)
{
    Texture* texture = Theatre::shared()->getTextureStore()->loadTexture(file);
    return texture && init(texture);
}

bool Sprite::init(const std::string& file, const Rect& rect)
{
    Texture* texture = Theatre::shared()->getTextureStore()->loadTexture(file);
    return texture && init(texture, rect);
}

bool Sprite::init(Texture* texture)
{
    // Checked here as well as in the next init, because the size is read first.
    if (!texture)
        return false;
    const Size size = texture->getSize();
    return init(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::init(Texture* texture, const Rect& rect)
{
    if (!texture || !Node::init())
        return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::init(ImageFrame* frame)
{
    return frame && init(frame->getTexture(), frame->getRect());
}

void Sprite::setTexture(Texture* texture)
{
    if (texture == m_texture)
        return;
    markChanged();
    const bool hadTexture = m_texture != nullptr;
    // Retained before the old texture is released, so the new one cannot die if the old one held
    // its last reference.
    if (texture)
        texture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = texture;
    // Only a first texture with no rect set yet brings its full size; a later swap keeps the
    // current rect.
    if (!hadTexture && texture && m_rect.size == Size()) {
        const Size size = texture->getSize();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    if (rect.origin != m_rect.origin || rect.size != m_rect.size)
        markChanged();
    m_rect = rect;
    setSize(rect.size);
}

void Sprite::setFrame(ImageFrame* frame)
{
    if (!frame)
        return;
    // The rect comes second so that the frame's own part wins over the whole-texture rect a first
    // setTexture() may set.
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

Rect Sprite::quadRect() const
{
    return Rect(0, 0, m_rect.size.width, m_rect.size.height);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity)
{
    if (!m_texture || drawnOpacity == 0)
        return;
    const Rect q = quadRect();
    if (q.size.width <= 0 || q.size.height <= 0)
        return;
    const float texW = static_cast<float>(m_texture->getPixelWidth());
    const float texH = static_cast<float>(m_texture->getPixelHeight());
    if (texW <= 0 || texH <= 0)
        return;
    // A rect from x 32 to 96 in a texture 128 pixels wide gives u from 0.25 to 0.75.
    float u0 = m_rect.getMinX() / texW, u1 = m_rect.getMaxX() / texW;
    float vTop = m_rect.getMinY() / texH, vBottom = m_rect.getMaxY() / texH;
    // Flipping swaps texture coordinates only, so the quad stays where it is.
    if (m_flippedX)
        std::swap(u0, u1);
    if (m_flippedY)
        std::swap(vTop, vBottom);
    const Vec2 corners[4] = {
        {q.getMinX(), q.getMinY()}, {q.getMaxX(), q.getMinY()}, {q.getMinX(), q.getMaxY()}, {q.getMaxX(), q.getMaxY()}};
    const float us[4] = {u0, u1, u0, u1};
    // The first two corners lie at the quad's minimum y and take the rect's maximum y, since image
    // rows run downwards while node y runs upwards.
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(corners[i]);
        m_quad[i] = Vertex{p.x, p.y, m_color.r, m_color.g, m_color.b, drawnOpacity, us[i], vs[i]};
    }
    renderer->drawTriangles(m_texture, m_quad, 4, kQuadIndices, 6);
}

std::string Sprite::dumpTexture() const
{
    return m_texture ? m_texture->getPath() : "";
}

}  // namespace engine
