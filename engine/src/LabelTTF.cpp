/*
 * Turns a string into a textured sprite with the help of the director's text rasterizer. The
 * setters ignore an unchanged value, store a new one in m_def and call render() when the picture
 * depends on it. render() replaces the texture, takes m_rect from its size and then updates the
 * content size. The content size may be larger than the picture, and quadRect() uses the alignment
 * to place one within the other.
 */
#include "engine/LabelTTF.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
const char* const kDefaultFontName = "Helvetica";
}

LabelTTF::LabelTTF() = default;

LabelTTF::~LabelTTF() = default;

LabelTTF* LabelTTF::create()
{
    LabelTTF* label = new LabelTTF();
    return adoptOrDelete(label, label->init());
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize)
{
    LabelTTF* label = new LabelTTF();
    return adoptOrDelete(label, label->initWithString(text, fontName, fontSize));
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlign, TextVAlignment vAlign)
{
    LabelTTF* label = new LabelTTF();
    return adoptOrDelete(label, label->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign));
}

bool LabelTTF::init()
{
    return initWithString("", kDefaultFontName, 12);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (!Sprite::init())
        return false;
    m_def.text = text;
    m_def.fontName = fontName.empty() ? kDefaultFontName : fontName;
    m_def.fontSize = fontSize;
    m_def.dimensions = dimensions;
    m_def.hAlign = hAlign;
    m_def.vAlign = vAlign;
    render();
    return true;
}

void LabelTTF::setString(const std::string& text)
{
    // An unchanged string ends here, so a caller may set the text every frame without a new
    // texture being made each time.
    if (text == m_def.text)
        return;
    m_def.text = text;
    render();
}

void LabelTTF::setFontName(const std::string& fontName)
{
    // The default is filled in before the comparison, so an empty name does not cause a render
    // when the label already uses the default font.
    const std::string name = fontName.empty() ? kDefaultFontName : fontName;
    if (name == m_def.fontName)
        return;
    m_def.fontName = name;
    render();
}

void LabelTTF::setFontSize(float fontSize)
{
    if (fontSize == m_def.fontSize)
        return;
    m_def.fontSize = fontSize;
    render();
}

void LabelTTF::setDimensions(const Size& dimensions)
{
    if (dimensions == m_def.dimensions)
        return;
    m_def.dimensions = dimensions;
    render();
}

// Alignment changes what the rasterizer draws only inside a box or between lines.
void LabelTTF::setHorizontalAlignment(TextHAlignment alignment)
{
    if (alignment == m_def.hAlign)
        return;
    m_def.hAlign = alignment;
    if (m_def.dimensions != Size() || m_def.text.find('\n') != std::string::npos)
        render();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment)
{
    if (alignment == m_def.vAlign)
        return;
    m_def.vAlign = alignment;
    // Without a box the content height equals the texture height, so each vertical alignment gives
    // y = 0 in quadRect() and the present texture can stay.
    if (m_def.dimensions != Size())
        render();
}

// Rebuilds the picture from m_def. With empty text, no rasterizer or a failed render, the texture
// becomes null and the rect zero, so the label does not go on showing its old text.
void LabelTTF::render()
{
    Texture2D* texture = nullptr;
    if (!m_def.text.empty()) {
        Director* director = Director::getInstance();
        TextRasterizer* rasterizer = director->getTextRasterizer();
        TextureHandle handle;
        if (!rasterizer) {
            // Shared by all labels, so a missing rasterizer is logged once and not at every
            // render.
            static bool warned = false;
            if (!warned)
                log("LabelTTF: no text rasterizer; labels stay empty");
            warned = true;
        } else if (rasterizer->renderText(m_def, handle)) {
            ++m_renderCount;
            texture = Texture2D::create(handle, director->getImageLoader(), "");
        } else {
            log("LabelTTF: cannot render \"%s\" in font %s", m_def.text.c_str(), m_def.fontName.c_str());
        }
    }
    setTexture(texture);
    const Size size = texture ? texture->getContentSize() : Size();
    m_rect = Rect(0, 0, size.width, size.height);
    // Needs the new m_rect, because the content size starts from it.
    updateContentSize();
}

// Each side of the box counts on its own. With dimensions (200, 0) and a texture of 80 by 20, the
// content size becomes 200 by 20.
void LabelTTF::updateContentSize()
{
    Size size = m_rect.size;
    if (m_def.dimensions.width > 0)
        size.width = m_def.dimensions.width;
    if (m_def.dimensions.height > 0)
        size.height = m_def.dimensions.height;
    setContentSize(size);
}

// Places the unscaled picture inside the content size, with y growing upward. For a texture of 80
// by 20 in a content size of 200 by 50, Center gives x = 60 and y = 15, while Right gives x = 120
// and Top gives y = 30. A texture wider than the box gets a negative x for Center and Right, so it
// sticks out.
Rect LabelTTF::quadRect() const
{
    const float tw = m_rect.size.width, th = m_rect.size.height;
    const float w = m_contentSize.width, h = m_contentSize.height;
    float x = 0, y = 0;
    switch (m_def.hAlign) {
        case TextHAlignment::Left:
            x = 0;
            break;
        case TextHAlignment::Center:
            x = (w - tw) / 2;
            break;
        case TextHAlignment::Right:
            x = w - tw;
            break;
    }
    switch (m_def.vAlign) {
        case TextVAlignment::Top:
            y = h - th;
            break;
        case TextVAlignment::Center:
            y = (h - th) / 2;
            break;
        case TextVAlignment::Bottom:
            y = 0;
            break;
    }
    return Rect(x, y, tw, th);
}

}  // namespace engine
