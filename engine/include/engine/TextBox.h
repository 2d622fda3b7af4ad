#pragma once
// A one-line text box on a nine-slice background. A tap inside starts editing: the box
// takes the keyboard focus (one box at a time) and shows a blinking text cursor after
// its text. Typed text arrives through typeText() on the focused box (the host feeds
// its text input there); a numeric box keeps only digits and a sign in front. Return
// ends editing with the return notice first; a tap outside the box or endEditing()
// (the host's Escape) ends it without. The placeholder shows while the text is empty;
// a text wider than the box is drawn smaller until it fits.
//
// The listener hears, in this order for one edit: editing began, text changed (after
// each change), return (Return only), editing ended.
//
// The box is a single-touch handler at kMenuTouchPriority - 2, before buttons and
// menus, so that a tap anywhere can end editing; it claims only touches that begin
// inside its bounds. Placed by its centre.
#include <string>

#include "engine/Layer.h"

namespace engine {

class TextBox;
class TextLabel;
class ColorLayer;
class NineSliceSprite;

class TextBoxListener {
public:
    virtual ~TextBoxListener() = default;
    virtual void onEditingBegan(TextBox* box) { (void)box; }
    virtual void onEditingEnded(TextBox* box) { (void)box; }
    virtual void onTextChanged(TextBox* box, const std::string& text)
    {
        (void)box;
        (void)text;
    }
    virtual void onReturnKey(TextBox* box) { (void)box; }
};

enum class TextBoxInput { Any, Numeric };
enum class ReturnKeyKind { Default, Done, Send, Search, Go };

class TextBox : public Layer {
public:
    // background may be null (no picture behind the text).
    static TextBox* create(const Size& size, NineSliceSprite* background);
    ~TextBox() override;

    // Sets the text as it is (no filtering) and tells no listener.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceholder(const std::string& text);
    void setFont(const std::string& name, float size);
    void setPlaceholderFont(const std::string& name, float size);
    void setFontColor(const Rgb& color);
    void setInputMode(TextBoxInput mode) { m_inputMode = mode; }
    void setReturnKeyKind(ReturnKeyKind type) { m_returnKeyKind = type; }
    // 0: no limit. Counts characters (UTF-8 code points).
    void setMaxLength(int length) { m_maxLength = length; }
    void setListener(TextBoxListener* listener) { m_listener = listener; }

    bool isEditing() const { return focused() == this; }
    void beginEditing();
    // Ends editing with the return notice first.
    void pressReturn();
    // Ends editing without it (a tap elsewhere, Escape, leaving the stage).
    void endEditing();
    // Appends what the input mode accepts; false when nothing was.
    bool typeText(const std::string& text);
    // Removes the last character; false when the text is empty.
    bool deleteLastCharacter();

    // The box that has the keyboard, or null.
    static TextBox* focused();

    void registerTouchHandler() override;
    bool onTouchDown(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onExitStage() override;
    std::string dumpText() const override { return m_text; }

protected:
    using Layer::init;
    bool init(const Size& size, NineSliceSprite* background);
    TextBox();

private:
    bool accepts(char c, const std::string& sofar) const;
    bool isShownOnScreen() const;
    void textChanged();
    void refresh();
    void fitLabel(TextLabel* label);
    void placeCursor();

    std::string m_text;
    std::string m_placeholder;
    NineSliceSprite* m_background = nullptr;  // child, or null
    TextLabel* m_textLabel = nullptr;         // child; shows the text
    TextLabel* m_placeholderLabel = nullptr;
    ColorLayer* m_cursor = nullptr;  // child; shown while editing, blinking
    Rgb m_textColor = Rgb(255, 255, 255);
    TextBoxInput m_inputMode = TextBoxInput::Any;
    ReturnKeyKind m_returnKeyKind = ReturnKeyKind::Default;
    int m_maxLength = 0;
    TextBoxListener* m_listener = nullptr;  // not retained
    bool m_tracking = false;                // a touch that began inside is down
};

}  // namespace engine
