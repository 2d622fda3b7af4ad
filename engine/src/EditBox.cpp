/*
 * A one-line text field that shows its text, placeholder and blinking cursor as child nodes.
 * g_focused names the one box being edited: a tap inside starts editing, while a tap elsewhere,
 * the return key or leaving the stage ends it. m_text is the source of what is shown; each change
 * stores it first and then calls refresh, which updates the labels, their scale and the cursor in
 * that order. The delegate hears of typed and deleted text, but not of setText.
 */
#include "engine/EditBox.h"

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace engine {

namespace {

// The one box with the keyboard; a box that leaves the stage or dies gives it up.
EditBox* g_focused = nullptr;

const char* const kBlinkKey = "EditBox.blink";
constexpr float kBlinkSeconds = 0.5f;
constexpr float kTextInset = 12;  // text and placeholder start this far from the left edge
constexpr float kCursorWidth = 2;

bool isContinuationByte(char c)
{
    // In UTF-8 each byte of a character after its first has the form 10xxxxxx. For the two bytes
    // 0xC3 0xA9, the mask gives 0xC0 and 0x80, so only the second is a continuation.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int codePoints(const std::string& s)
{
    int n = 0;
    for (char c : s) {
        n += isContinuationByte(c) ? 0 : 1;
    }
    return n;
}

}  // namespace

EditBox::EditBox() = default;

EditBox::~EditBox()
{
    // Clears the pointer so that focused() cannot return a dead box; the delegate is not called
    // from here.
    if (g_focused == this) {
        g_focused = nullptr;
    }
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background)
{
    auto* box = new EditBox();
    return adoptOrDelete(box, box->initWithSizeAndBackgroundSprite(size, background));
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* background)
{
    if (!Layer::init()) {
        return false;
    }
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (background) {
        m_background = background;
        m_background->setContentSize(size);
        m_background->setPosition(size.width / 2, size.height / 2);
        addChild(m_background);
    }
    m_textLabel = LabelTTF::create("", "Arial", size.height / 2);
    m_placeholderLabel = LabelTTF::create("", "Arial", size.height / 2);
    m_cursor = LayerColor::create(Color4B(255, 255, 255, 255), kCursorWidth, size.height / 2);
    if (!m_textLabel || !m_placeholderLabel || !m_cursor) {
        return false;
    }
    for (LabelTTF* label : {m_textLabel, m_placeholderLabel}) {
        // Anchored at the middle of its left edge, a label grows to the right and shrinks towards
        // the left when fitLabel scales it.
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(kTextInset, size.height / 2);
        addChild(label);
    }
    m_placeholderLabel->setColor(Color3B(166, 166, 166));
    m_cursor->setVisible(false);
    addChild(m_cursor);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuHandlerPriority - 2);
    setTouchEnabled(true);
    refresh();
    return true;
}

void EditBox::setText(const std::string& text)
{
    m_text = text;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text)
{
    m_placeholder = text;
    refresh();
}

void EditBox::setFont(const std::string& name, float size)
{
    m_textLabel->setFontName(name);
    m_textLabel->setFontSize(size);
    // The cursor takes the height of the font, and the refresh below centres it again.
    m_cursor->changeHeight(size);
    refresh();
}

void EditBox::setPlaceholderFont(const std::string& name, float size)
{
    m_placeholderLabel->setFontName(name);
    m_placeholderLabel->setFontSize(size);
    refresh();
}

void EditBox::setFontColor(const Color3B& color)
{
    m_textColor = color;
    m_textLabel->setColor(color);
    m_cursor->setColor(color);
}

void EditBox::setPlaceholderFontColor(const Color3B& color)
{
    m_placeholderLabel->setColor(color);
}

// A text wider than the box shrinks until it fits, so the whole number stays readable.
void EditBox::fitLabel(LabelTTF* label)
{
    const float room = getContentSize().width - 2 * kTextInset;
    const float width = label->getContentSize().width;
    // The content size leaves out the scale, so earlier fits do not affect the result. A box 224
    // wide has room for 200, and a text of 250 gets a scale of 0.8. The test for a width above 0
    // keeps an empty label out of the division.
    label->setScale(width > room && width > 0 ? room / width : 1.0f);
}

void EditBox::refresh()
{
    m_textLabel->setString(m_text);
    m_placeholderLabel->setVisible(m_text.empty());
    m_placeholderLabel->setString(m_placeholder);
    // Fitting needs the new strings, and the cursor needs the new scale.
    fitLabel(m_textLabel);
    fitLabel(m_placeholderLabel);
    placeCursor();
}

void EditBox::placeCursor()
{
    // The width is multiplied by the scale to get what is seen: a 250 wide text at 0.8 puts the
    // cursor at 12 + 200 + 1 = 213. With no text it stands at 13, beside the start of the
    // placeholder.
    const float x =
        kTextInset + (m_text.empty() ? 0 : m_textLabel->getContentSize().width * m_textLabel->getScaleX()) + 1;
    const float h = m_cursor->getContentSize().height;
    m_cursor->setPosition(x, (getContentSize().height - h) / 2);
}

EditBox* EditBox::focused()
{
    return g_focused;
}

void EditBox::beginEditing()
{
    if (g_focused == this) {
        return;
    }
    if (g_focused) {
        // The old box ends first, so its delegate hears the end before the new one hears the
        // beginning.
        g_focused->endEditing();
    }
    g_focused = this;
    m_cursor->setVisible(true);
    // The cursor is already visible, so the first toggle, half a second later, hides it.
    // endEditing removes the timer under the same key.
    schedule([this](float) { m_cursor->setVisible(!m_cursor->isVisible()); }, kBlinkKey, kBlinkSeconds);
    if (m_delegate) {
        m_delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::returnKey()
{
    if (g_focused != this) {
        return;
    }
    if (m_delegate) {
        m_delegate->editBoxReturn(this);
    }
    // Does nothing if the delegate has already ended the editing in editBoxReturn.
    endEditing();
}

void EditBox::endEditing()
{
    if (g_focused != this) {
        return;
    }
    // Cleared before the delegate is called, so a nested endEditing returns at once.
    g_focused = nullptr;
    unschedule(kBlinkKey);
    m_cursor->setVisible(false);
    if (m_delegate) {
        m_delegate->editBoxEditingDidEnd(this);
    }
}

bool EditBox::accepts(char c, const std::string& sofar) const
{
    if (m_inputMode == EditBoxInputMode::Any) {
        return c != '\n' && c != '\r';
    }
    if (c >= '0' && c <= '9') {
        return true;
    }
    // A sign is taken only as the first character: "-5" passes, while in "5-" the sign is dropped.
    return (c == '-' || c == '+') && sofar.empty();
}

// Appends what the input mode and the length limit let through, and returns whether anything was
// added. The focus is not checked, so the caller has to pick the box.
bool EditBox::typeText(const std::string& text)
{
    std::string next = m_text;
    bool changed = false;
    for (size_t i = 0; i < text.size();) {
        // Whole code points only, so a limit or a filter never cuts a character in two.
        size_t len = 1;
        while (i + len < text.size() && isContinuationByte(text[i + len])) {
            ++len;
        }
        const std::string ch = text.substr(i, len);
        i += len;
        // Tested against the text built so far and not m_text, so a sign after a digit in the same
        // input is refused. A refused character is skipped and the rest goes on.
        if (len == 1 && !accepts(ch[0], next)) {
            continue;
        }
        if (len > 1 && m_inputMode == EditBoxInputMode::Numeric) {
            continue;
        }
        // The limit counts characters, not bytes, and 0 or less means none. With a limit of 3,
        // typing "cd" after "ab" leaves "abc" and still counts as a change.
        if (m_maxLength > 0 && codePoints(next) >= m_maxLength) {
            break;
        }
        next += ch;
        changed = true;
    }
    if (!changed) {
        return false;
    }
    m_text = next;
    textChanged();
    return true;
}

bool EditBox::deleteBackward()
{
    if (m_text.empty()) {
        return false;
    }
    size_t end = m_text.size() - 1;
    // Walks back to the first byte of the last character, so all its bytes go together: with 0x61
    // 0xC3 0xA9, `end` moves from 2 to 1 and only 0x61 stays.
    while (end > 0 && isContinuationByte(m_text[end])) {
        --end;
    }
    m_text.erase(end);
    textChanged();
    return true;
}

void EditBox::textChanged()
{
    refresh();
    if (m_delegate) {
        m_delegate->editBoxTextChanged(this, m_text);
    }
}

bool EditBox::isShownOnScreen() const
{
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return isRunning();
}

void EditBox::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool EditBox::onTouchBegan(Touch* touch)
{
    const Vec2 p = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    const bool inside = isShownOnScreen() && Rect(0, 0, size.width, size.height).containsPoint(p);
    if (!inside) {
        // A tap elsewhere ends editing and goes on to whatever it lands on.
        endEditing();
        return false;
    }
    m_tracking = true;
    return true;
}

void EditBox::onTouchEnded(Touch* touch)
{
    if (!m_tracking) {
        return;
    }
    // Editing starts on release, and only if the finger is still inside; a press that slides off
    // leaves the focus as it was.
    m_tracking = false;
    const Vec2 p = convertTouchToNodeSpace(touch);
    const Size& size = getContentSize();
    if (Rect(0, 0, size.width, size.height).containsPoint(p)) {
        beginEditing();
    }
}

void EditBox::onExit()
{
    m_tracking = false;
    // Ends the editing first, so the blink timer is gone and the delegate told before the layer
    // leaves the stage.
    endEditing();
    Layer::onExit();
}

}  // namespace engine
