/*
 * A one-line text field made of an optional background, a text label, a placeholder label and a
 * blinking cursor. The text is kept as UTF-8 bytes, and each change to it goes through refresh(),
 * which brings the labels and the cursor into line. A touch that starts and ends inside the box
 * focuses it, and g_focused keeps that to one box at a time. Typing and deleting report to the
 * listener, while setText() does not.
 */
#include "engine/TextBox.h"

#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"

namespace engine {

namespace {

// The one box with the keyboard; a box that leaves the stage or dies gives it up.
TextBox* g_focused = nullptr;

const char* const kBlinkKey = "TextBox.blink";
constexpr float kBlinkSeconds = 0.5f;
constexpr float kTextInset = 12;  // text and placeholder start this far from the left edge
constexpr float kCursorWidth = 2;

// In UTF-8 the bytes after the first of a character have the top bits 10: 0xA9 masks to 0x80,
// while a lead byte such as 0xC3 masks to 0xC0.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts the bytes that start a character, so the three bytes C3 A9 31 count as two.
int codePoints(const std::string& s)
{
    int n = 0;
    for (char c : s) {
        n += isContinuationByte(c) ? 0 : 1;
    }
    return n;
}

}  // namespace

TextBox::TextBox() = default;

TextBox::~TextBox()
{
    // Only the pointer is cleared; endEditing() would call the listener with a box that is half
    // destroyed.
    if (g_focused == this) {
        g_focused = nullptr;
    }
}

TextBox* TextBox::create(const Size& size, NineSliceSprite* background)
{
    auto* box = new TextBox();
    return adoptOrDelete(box, box->init(size, background));
}

bool TextBox::init(const Size& size, NineSliceSprite* background)
{
    if (!Layer::init()) {
        return false;
    }
    setSize(size);
    setPositionAtCorner(false);
    setPivot(Vec2(0.5f, 0.5f));
    if (background) {
        m_background = background;
        m_background->setSize(size);
        m_background->setPosition(size.width / 2, size.height / 2);
        addChild(m_background);
    }
    m_textLabel = TextLabel::create("", "Arial", size.height / 2);
    m_placeholderLabel = TextLabel::create("", "Arial", size.height / 2);
    m_cursor = ColorLayer::create(Rgba(255, 255, 255, 255), kCursorWidth, size.height / 2);
    // refresh() uses all three without checking, so init fails here if one is missing.
    if (!m_textLabel || !m_placeholderLabel || !m_cursor) {
        return false;
    }
    for (TextLabel* label : {m_textLabel, m_placeholderLabel}) {
        // Anchored at the left middle, so a label shrunk by fitLabel() keeps its left edge at the
        // inset.
        label->setPivot(Vec2(0, 0.5f));
        label->setPosition(kTextInset, size.height / 2);
        addChild(label);
    }
    m_placeholderLabel->setColor(Rgb(166, 166, 166));
    m_cursor->setVisible(false);
    addChild(m_cursor);
    setTouchMode(TouchMode::SingleTouch);
    setTouchPriority(kMenuTouchPriority - 2);
    setTakesTouches(true);
    refresh();
    return true;
}

// Takes the text as given: the input mode and the length limit apply only in typeText().
void TextBox::setText(const std::string& text)
{
    m_text = text;
    refresh();
}

void TextBox::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    refresh();
}

void TextBox::setFont(const std::string& name, float size)
{
    m_textLabel->setFontName(name);
    m_textLabel->setFontSize(size);
    // The cursor is as tall as the font size and keeps its width; refresh() then centres it again.
    m_cursor->setSize(Size(m_cursor->getSize().width, size));
    refresh();
}

void TextBox::setPlaceholderFont(const std::string& name, float size)
{
    m_placeholderLabel->setFontName(name);
    m_placeholderLabel->setFontSize(size);
    refresh();
}

void TextBox::setFontColor(const Rgb& color)
{
    m_textColor = color;
    m_textLabel->setColor(color);
    m_cursor->setColor(color);
}

// A text wider than the box shrinks until it fits, so the whole number stays readable.
void TextBox::fitLabel(TextLabel* label)
{
    // A box 200 wide leaves 176 between the insets, so a label 220 wide is scaled to 0.8. The test
    // for a positive width keeps an empty label from causing a division by zero.
    const float room = getSize().width - 2 * kTextInset;
    const float width = label->getSize().width;
    label->setScale(width > room && width > 0 ? room / width : 1.0f);
}

// The order matters: fitting measures the new text, and the cursor position depends on the fitted
// scale.
void TextBox::refresh()
{
    m_textLabel->setText(m_text);
    m_placeholderLabel->setVisible(m_text.empty());
    m_placeholderLabel->setText(m_placeholder);
    fitLabel(m_textLabel);
    fitLabel(m_placeholderLabel);
    placeCursor();
}

void TextBox::placeCursor()
{
    // A label 220 wide at scale 0.8 puts the cursor at 12 + 176 + 1 = 189; with no text it stands
    // at 13, in front of the placeholder.
    const float x = kTextInset + (m_text.empty() ? 0 : m_textLabel->getSize().width * m_textLabel->getScaleX()) + 1;
    const float h = m_cursor->getSize().height;
    m_cursor->setPosition(x, (getSize().height - h) / 2);
}

TextBox* TextBox::focused()
{
    return g_focused;
}

void TextBox::beginEditing()
{
    if (g_focused == this) {
        return;
    }
    // The previous box ends first, so its listener hears the end before this box's listener hears
    // the beginning.
    if (g_focused) {
        g_focused->endEditing();
    }
    g_focused = this;
    m_cursor->setVisible(true);
    startTimer([this](float) { m_cursor->setVisible(!m_cursor->isVisible()); }, kBlinkKey, kBlinkSeconds);
    if (m_listener) {
        m_listener->onEditingBegan(this);
    }
}

void TextBox::pressReturn()
{
    if (g_focused != this) {
        return;
    }
    // The listener is called while the box still has focus. If it moves the focus itself, the
    // endEditing() below finds another box focused, or none, and does nothing.
    if (m_listener) {
        m_listener->onReturnKey(this);
    }
    endEditing();
}

void TextBox::endEditing()
{
    if (g_focused != this) {
        return;
    }
    // Cleared before the listener is called, so a nested endEditing() returns at once and the
    // listener may focus another box.
    g_focused = nullptr;
    stopTimer(kBlinkKey);
    m_cursor->setVisible(false);
    if (m_listener) {
        m_listener->onEditingEnded(this);
    }
}

bool TextBox::accepts(char c, const std::string& sofar) const
{
    if (m_inputMode == TextBoxInput::Any) {
        return c != '\n' && c != '\r';
    }
    if (c >= '0' && c <= '9') {
        return true;
    }
    // A sign counts only as the first character; `sofar` includes what the current typeText() call
    // has already added.
    return (c == '-' || c == '+') && sofar.empty();
}

// Appends the characters that pass and returns whether there were any. In numeric mode, typing
// "-2a3" after "1" gives "123": the sign comes too late and the letter is skipped.
bool TextBox::typeText(const std::string& text)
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
        if (len == 1 && !accepts(ch[0], next)) {
            continue;
        }
        if (len > 1 && m_inputMode == TextBoxInput::Numeric) {
            continue;
        }
        // A limit of zero or less means no limit. The loop stops here rather than skipping, as no
        // later character would fit either.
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

bool TextBox::deleteLastCharacter()
{
    if (m_text.empty()) {
        return false;
    }
    size_t end = m_text.size() - 1;
    // Steps back to the lead byte: for 61 C3 A9 `end` goes from 2 to 1, and erasing from there
    // leaves 61.
    while (end > 0 && isContinuationByte(m_text[end])) {
        --end;
    }
    m_text.erase(end);
    textChanged();
    return true;
}

void TextBox::textChanged()
{
    refresh();
    if (m_listener) {
        m_listener->onTextChanged(this, m_text);
    }
}

bool TextBox::isShownOnScreen() const
{
    // A node's own flag says nothing about its ancestors, so one hidden parent is enough to make
    // the box ignore touches.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return isOnStage();
}

void TextBox::registerTouchHandler()
{
    Theatre::shared()->getTouchRouter()->addSingleTouchHandler(this, getTouchPriority(), true);
}

bool TextBox::onTouchDown(Touch* touch)
{
    const Vec2 p = touchToLocal(touch);
    const Size& size = getSize();
    const bool inside = isShownOnScreen() && Rect(0, 0, size.width, size.height).containsPoint(p);
    if (!inside) {
        // A tap elsewhere ends editing and goes on to whatever it lands on.
        endEditing();
        return false;
    }
    // Remembers that the touch began inside; onTouchUp() focuses the box only if it also ends
    // there.
    m_tracking = true;
    return true;
}

void TextBox::onTouchUp(Touch* touch)
{
    if (!m_tracking) {
        return;
    }
    m_tracking = false;
    const Vec2 p = touchToLocal(touch);
    const Size& size = getSize();
    if (Rect(0, 0, size.width, size.height).containsPoint(p)) {
        beginEditing();
    }
}

void TextBox::onExitStage()
{
    // A half-finished tap is dropped and the focus given up before the base class handles the
    // exit.
    m_tracking = false;
    endEditing();
    Layer::onExitStage();
}

}  // namespace engine
