/*
 * Shows text by having the theatre's rasterizer turn it into a texture, which the sprite base then
 * draws. m_def holds everything the rasterizer needs; a setter compares, stores and calls render()
 * only when the picture can change. The texture's size in m_rect and the node's size are kept
 * apart, because fixed dimensions may make the label larger or smaller than its text. quadRect()
 * then places the one within the other.
 */
#include "engine/TextLabel.h"

#include "engine/Theatre.h"
#include "engine/Texture.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
const char* const kDefaultFontName = "Helvetica";
}

TextLabel::TextLabel() = default;

TextLabel::~TextLabel() = default;

TextLabel* TextLabel::create()
{
    TextLabel* label = new TextLabel();
    return adoptOrDelete(label, label->init());
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize)
{
    TextLabel* label = new TextLabel();
    return adoptOrDelete(label, label->init(text, fontName, fontSize));
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, HorizontalAlign hAlign, VerticalAlign vAlign)
{
    TextLabel* label = new TextLabel();
    return adoptOrDelete(label, label->init(text, fontName, fontSize, dimensions, hAlign, vAlign));
}

bool TextLabel::init()
{
    return init("", kDefaultFontName, 12);
}

bool TextLabel::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     HorizontalAlign hAlign, VerticalAlign vAlign)
{
    if (!Sprite::init())
        return false;
    m_def.text = text;
    // An empty name means the default font. setFontName() applies the same rule before comparing,
    // so passing an empty name to a label already in that font renders nothing.
    m_def.fontName = fontName.empty() ? kDefaultFontName : fontName;
    m_def.fontSize = fontSize;
    m_def.dimensions = dimensions;
    m_def.hAlign = hAlign;
    m_def.vAlign = vAlign;
    render();
    return true;
}

void TextLabel::setText(const std::string& text)
{
    if (text == m_def.text)
        return;
    m_def.text = text;
    render();
}

void TextLabel::setFontName(const std::string& fontName)
{
    const std::string name = fontName.empty() ? kDefaultFontName : fontName;
    if (name == m_def.fontName)
        return;
    m_def.fontName = name;
    render();
}

void TextLabel::setFontSize(float fontSize)
{
    if (fontSize == m_def.fontSize)
        return;
    m_def.fontSize = fontSize;
    render();
}

void TextLabel::setDimensions(const Size& dimensions)
{
    if (dimensions == m_def.dimensions)
        return;
    m_def.dimensions = dimensions;
    render();
}

// Alignment changes what the rasterizer draws only inside a box or between lines.
void TextLabel::setHorizontalAlignment(HorizontalAlign alignment)
{
    if (alignment == m_def.hAlign)
        return;
    m_def.hAlign = alignment;
    // A single line without a box fills the label's whole width, so the alignment has nothing to
    // move and is only stored for later.
    if (m_def.dimensions != Size() || m_def.text.find('\n') != std::string::npos)
        render();
}

void TextLabel::setVerticalAlignment(VerticalAlign alignment)
{
    if (alignment == m_def.vAlign)
        return;
    m_def.vAlign = alignment;
    if (m_def.dimensions != Size())
        render();
}

// Empty text, a missing rasterizer and a failed rendering all leave `texture` null, which removes
// the old picture and zeroes m_rect, so stale text is not left showing.
void TextLabel::render()
{
    Texture* texture = nullptr;
    if (!m_def.text.empty()) {
        Theatre* theatre = Theatre::shared();
        TextRasterizer* rasterizer = theatre->getTextRasterizer();
        TextureHandle handle;
        if (!rasterizer) {
            // Static, so the warning is logged once for all labels, not on each change of text.
            static bool warned = false;
            if (!warned)
                log("TextLabel: no text rasterizer; labels stay empty");
            warned = true;
        } else if (rasterizer->renderText(m_def, handle)) {
            ++m_renderCount;
            // The image loader is passed along because it is what frees the handle when the
            // texture dies.
            texture = Texture::create(handle, theatre->getImageLoader(), "");
        } else {
            log("TextLabel: cannot render \"%s\" in font %s", m_def.text.c_str(), m_def.fontName.c_str());
        }
    }
    setTexture(texture);
    const Size size = texture ? texture->getSize() : Size();
    // Written directly, since setTextureRect() would make the node as large as the texture.
    // setTexture() may have done just that for a first texture, so updateSize() has to come last.
    m_rect = Rect(0, 0, size.width, size.height);
    updateSize();
}

// Each axis is decided separately: dimensions of 200 by 0 with a texture of 80 by 20 give a label
// of 200 by 20.
void TextLabel::updateSize()
{
    Size size = m_rect.size;
    if (m_def.dimensions.width > 0)
        size.width = m_def.dimensions.width;
    if (m_def.dimensions.height > 0)
        size.height = m_def.dimensions.height;
    setSize(size);
}

// An 80 by 20 texture in a 200 by 50 label, centred and at the top, lands at x 60 and y 30. Text
// larger than the label gets negative offsets when centred and sticks out evenly on both sides.
Rect TextLabel::quadRect() const
{
    const float tw = m_rect.size.width, th = m_rect.size.height;
    const float w = m_size.width, h = m_size.height;
    float x = 0, y = 0;
    switch (m_def.hAlign) {
        case HorizontalAlign::Left:
            x = 0;
            break;
        case HorizontalAlign::Center:
            x = (w - tw) / 2;
            break;
        case HorizontalAlign::Right:
            x = w - tw;
            break;
    }
    switch (m_def.vAlign) {
        case VerticalAlign::Top:
            // Node y runs upwards, so the top is the far end and the bottom is zero.
            y = h - th;
            break;
        case VerticalAlign::Center:
            y = (h - th) / 2;
            break;
        case VerticalAlign::Bottom:
            y = 0;
            break;
    }
    return Rect(x, y, tw, th);
}

}  // namespace engine
