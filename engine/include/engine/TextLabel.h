#pragma once
// A line (or lines) of text drawn from a TrueType font. The text is rendered once by
// the theatre's text rasterizer into a texture owned by the label, white on
// transparent; the label's colour tints it. It is rendered again only when the text,
// font name, font size, dimensions or (when they matter) alignments change.
//
// Size: the rendered texture's size; with dimensions set, the dimensions (a zero width
// or height takes the texture's), the text placed inside by the alignments. Empty
// text: no texture, size (0, 0) or the dimensions.
// The default font name is "Helvetica"; font names are resolved by the rasterizer.
#include <string>

#include "engine/RenderBackend.h"
#include "engine/Sprite.h"

namespace engine {

class TextLabel : public Sprite {
public:
    static TextLabel* create();
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, HorizontalAlign hAlign, VerticalAlign vAlign = VerticalAlign::Top);
    ~TextLabel() override;

    void setText(const std::string& text);
    const std::string& getText() const { return m_def.text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_def.fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_def.fontSize; }
    void setDimensions(const Size& dimensions);
    void setHorizontalAlignment(HorizontalAlign alignment);
    void setVerticalAlignment(VerticalAlign alignment);

    // How many times the text was rendered (tests, and to keep re-renders rare).
    int renderCount() const { return m_renderCount; }
    std::string dumpTexture() const override { return ""; }
    std::string dumpText() const override { return m_def.text; }

protected:
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions = Size(),
              HorizontalAlign hAlign = HorizontalAlign::Center, VerticalAlign vAlign = VerticalAlign::Top);
    TextLabel();
    Rect quadRect() const override;

private:
    void render();
    void updateSize();

    TextDefinition m_def;
    int m_renderCount = 0;
};

}  // namespace engine
