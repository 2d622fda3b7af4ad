#pragma once
// A one-line text box on a nine-slice background. A tap inside starts editing: the box
// takes the keyboard focus (one box at a time) and shows a blinking text cursor after
// its text. Typed text arrives through typeText() on the focused box (the host feeds
// its text input there); a numeric box keeps only digits and a sign in front. Return
// ends editing with the return notice first; a tap outside the box or cancelEditing()
// (the host's Escape) ends it without. The placeholder shows while the text is empty;
// a text wider than the box is drawn smaller until it fits.
//
// The delegate hears, in this order for one edit: editing began, text changed (after
// each change), return (Return only), editing ended.
//
// The box is a single-touch handler at kMenuHandlerPriority - 2, before buttons and
// menus, so that a tap anywhere can end editing; it claims only touches that begin
// inside its bounds. Anchored at its centre.
#include <string>

#include "engine/Layer.h"

namespace engine {

class EditBox;
class LabelTTF;
class LayerColor;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text)
    {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

enum class EditBoxInputMode { Any, Numeric };
enum class EditBoxReturnType { Default, Done, Send, Search, Go };

class EditBox : public Layer {
public:
    // background may be null (no picture behind the text).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    virtual bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background);
    ~EditBox() override;

    // Sets the text as it is (no filtering) and tells no delegate.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setFont(const std::string& name, float size);
    void setPlaceholderFont(const std::string& name, float size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setReturnType(EditBoxReturnType type) { m_returnType = type; }
    EditBoxReturnType getReturnType() const { return m_returnType; }
    // 0: no limit. Counts characters (UTF-8 code points).
    void setMaxLength(int length) { m_maxLength = length; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    Scale9Sprite* getBackgroundSprite() const { return m_background; }

    bool isEditing() const { return focused() == this; }
    void beginEditing();
    // Ends editing with the return notice first.
    void returnKey();
    // Ends editing without it (a tap elsewhere, Escape, leaving the stage).
    void endEditing();
    // Appends what the input mode accepts; false when nothing was.
    bool typeText(const std::string& text);
    // Removes the last character; false when the text is empty.
    bool deleteBackward();

    // The box that has the keyboard, or null.
    static EditBox* focused();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onExit() override;
    std::string dumpText() const override { return m_text; }

protected:
    EditBox();

private:
    bool accepts(char c, const std::string& sofar) const;
    bool isShownOnScreen() const;
    void textChanged();
    void refresh();
    void fitLabel(LabelTTF* label);
    void placeCursor();

    std::string m_text;
    std::string m_placeholder;
    Scale9Sprite* m_background = nullptr;  // child, or null
    LabelTTF* m_textLabel = nullptr;       // child; shows the text
    LabelTTF* m_placeholderLabel = nullptr;
    LayerColor* m_cursor = nullptr;  // child; shown while editing, blinking
    Color3B m_textColor = Color3B(255, 255, 255);
    EditBoxInputMode m_inputMode = EditBoxInputMode::Any;
    EditBoxReturnType m_returnType = EditBoxReturnType::Default;
    int m_maxLength = 0;
    EditBoxDelegate* m_delegate = nullptr;  // not retained
    bool m_tracking = false;                // a touch that began inside is down
};

}  // namespace engine
