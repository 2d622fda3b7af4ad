/*
 * Draws an image stretched to a chosen size while its border caps keep their size where they fit,
 * using a 4×4 grid of vertices. layoutGrid cuts m_rect by m_centreRect and caches local positions
 * and texture coordinates; setImage and setSize mark that cache stale through m_gridDirty, and the
 * next draw that gets past its checks rebuilds it. draw moves the 16 vertices to world space each
 * time, so a change of place, colour or opacity needs no new layout. The sprite holds a reference
 * to m_texture.
 */
#include "engine/NineSliceSprite.h"

#include <algorithm>

#include "engine/Theatre.h"
#include "engine/ImageFrame.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"

namespace engine {

namespace {

// Two triangles for each of the nine cells of the 4×4 vertex grid (rows bottom up).
struct GridIndices {
    // Nine cells × two triangles × three indices.
    int values[54];
    GridIndices()
    {
        int n = 0;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // a and b are the cell's bottom corners, c and d its top ones. The first cell
                // gives 0, 1, 4 and 4, 1, 5; the last ends at vertex 15.
                const int a = row * 4 + col, b = a + 1, c = a + 4, d = a + 5;
                const int cell[6] = {a, b, c, c, b, d};
                for (int v : cell)
                    values[n++] = v;
            }
        }
    }
};
const GridIndices kGridIndices;

// Splits `length` of the destination like the source's (first, last) caps, shrinking
// both in proportion when they do not fit.
void splitSpan(float length, float first, float last, float out[4])
{
    float scale = 1;
    // A length of 100 with caps 10 and 20 gives 0, 10, 80, 100. A length of 30 with caps 20 and 40
    // halves both and gives 0, 10, 10, 30: the middle collapses instead of the caps overlapping.
    if (first + last > length && first + last > 0)
        scale = length / (first + last);
    out[0] = 0;
    out[1] = first * scale;
    out[2] = length - last * scale;
    out[3] = length;
}

}  // namespace

NineSliceSprite::NineSliceSprite()
{
    setPivot(Vec2(0.5f, 0.5f));
}

NineSliceSprite::~NineSliceSprite()
{
    if (m_texture)
        m_texture->release();
}

NineSliceSprite* NineSliceSprite::create()
{
    NineSliceSprite* s = new NineSliceSprite();
    return adoptOrDelete(s, s->init());
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& rect, const Rect& centreRect)
{
    NineSliceSprite* s = new NineSliceSprite();
    return adoptOrDelete(s, s->init(file, rect, centreRect));
}

NineSliceSprite* NineSliceSprite::create(const std::string& file)
{
    NineSliceSprite* s = new NineSliceSprite();
    return adoptOrDelete(s, s->init(file, Rect(), Rect()));
}

NineSliceSprite* NineSliceSprite::create(ImageFrame* frame, const Rect& centreRect)
{
    NineSliceSprite* s = new NineSliceSprite();
    return adoptOrDelete(s, s->init(frame, centreRect));
}

bool NineSliceSprite::init()
{
    return Node::init();
}

bool NineSliceSprite::init(const std::string& file, const Rect& rect, const Rect& centreRect)
{
    Texture* texture = Theatre::shared()->getTextureStore()->loadTexture(file);
    if (!texture || !Node::init())
        return false;
    Rect r = rect;
    // A rect without area selects the whole texture.
    if (r.size.width <= 0 || r.size.height <= 0) {
        const Size size = texture->getSize();
        r = Rect(0, 0, size.width, size.height);
    }
    setImage(texture, r);
    m_centreRect = centreRect;
    setSize(r.size);
    return true;
}

bool NineSliceSprite::init(ImageFrame* frame, const Rect& centreRect)
{
    if (!frame || !Node::init())
        return false;
    setImage(frame->getTexture(), frame->getRect());
    m_centreRect = centreRect;
    setSize(frame->getRect().size);
    return true;
}

void NineSliceSprite::setImage(Texture* texture, const Rect& rect)
{
    // Retain before release: when the same texture is set again, releasing first could destroy it.
    if (texture)
        texture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = texture;
    m_rect = rect;
    m_gridDirty = true;
    markChanged();
}

// m_centreRect is kept, so the new frame is cut with the same centre as the old one. A null frame
// changes nothing.
void NineSliceSprite::setFrame(ImageFrame* frame)
{
    if (!frame)
        return;
    setImage(frame->getTexture(), frame->getRect());
    setSize(frame->getRect().size);
}

void NineSliceSprite::setSize(const Size& size)
{
    Node::setSize(size);
    m_gridDirty = true;
}

void NineSliceSprite::layoutGrid()
{
    m_gridDirty = false;
    if (!m_texture)
        return;
    const float w = m_rect.size.width, h = m_rect.size.height;
    float left, top, right, bottom;
    // With no centre given, the image is cut into thirds: a 90×60 rect gets caps 30 wide and 20
    // high.
    if (m_centreRect.size.width <= 0 && m_centreRect.size.height <= 0 && m_centreRect.origin == Vec2()) {
        left = right = w / 3;
        top = bottom = h / 3;
    } else {
        left = std::clamp(m_centreRect.origin.x, 0.0f, w);
        top = std::clamp(m_centreRect.origin.y, 0.0f, h);
        // The upper limit w - left keeps the two caps from overlapping in the image. For a rect 60
        // wide with its centre from 10 to 50, left is 10 and right is 60 - 50 = 10.
        right = std::clamp(w - m_centreRect.getMaxX(), 0.0f, w - left);
        bottom = std::clamp(h - m_centreRect.getMaxY(), 0.0f, h - top);
    }
    float xs[4], ys[4];
    splitSpan(m_size.width, left, right, xs);
    // ys runs bottom up, so the bottom cap goes first.
    splitSpan(m_size.height, bottom, top, ys);

    const float texW = static_cast<float>(m_texture->getPixelWidth());
    const float texH = static_cast<float>(m_texture->getPixelHeight());
    const float x0 = m_rect.getMinX(), y0 = m_rect.getMinY();
    const float us[4] = {x0 / texW, (x0 + left) / texW, (x0 + w - right) / texW, (x0 + w) / texW};
    // Rows go bottom up; the image's rows go top down.
    const float vs[4] = {(y0 + h) / texH, (y0 + h - bottom) / texH, (y0 + top) / texH, y0 / texH};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            Vertex& v = m_vertices[row * 4 + col];
            v.x = xs[col];
            v.y = ys[row];
            v.u = us[col];
            v.v = vs[row];
        }
    }
}

void NineSliceSprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t drawnOpacity)
{
    if (!m_texture || drawnOpacity == 0)
        return;
    // layoutGrid divides by these sizes, so zero must be turned away before it runs.
    if (m_texture->getPixelWidth() <= 0 || m_texture->getPixelHeight() <= 0)
        return;
    if (m_size.width <= 0 || m_size.height <= 0)
        return;
    if (m_gridDirty)
        layoutGrid();
    for (int i = 0; i < 16; ++i) {
        const Vertex& src = m_vertices[i];
        const Vec2 p = nodeToWorld.apply(Vec2(src.x, src.y));
        m_worldVertices[i] = Vertex{p.x, p.y, m_color.r, m_color.g, m_color.b, drawnOpacity, src.u, src.v};
    }
    renderer->drawTriangles(m_texture, m_worldVertices, 16, kGridIndices.values, 54);
}

std::string NineSliceSprite::dumpTexture() const
{
    return m_texture ? m_texture->getPath() : "";
}

}  // namespace engine
