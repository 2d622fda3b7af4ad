/*
 * Implements the buttons a menu can hold: a base item with a callback, and variants that show
 * images, a text label or a cycling set of sub-items. showPressed, showUnpressed and setEnabled
 * change the base flags m_pressed and m_enabled, and the variants add their visual change around
 * the base call. activate runs the callback if the item is enabled. An item takes its size from
 * its normal image, its label or its shown sub-item, and the menu's hit test uses that size.
 */
#include "engine/MenuItem.h"

#include "engine/TextLabel.h"
#include "engine/Sprite.h"
#include "engine/platform/Log.h"

namespace engine {

// --- MenuItem -----------------------------------------------------------------------

MenuItem::MenuItem()
{
    // With a centre pivot the position names the middle of the item, and scaling grows it evenly
    // on all sides.
    setPivot(Vec2(0.5f, 0.5f));
}

MenuItem* MenuItem::create(const MenuCallback& callback)
{
    MenuItem* item = new MenuItem();
    return adoptOrDelete(item, item->init(callback));
}

bool MenuItem::init(const MenuCallback& callback)
{
    if (!Node::init())
        return false;
    m_callback = callback;
    return true;
}

void MenuItem::activate()
{
    if (m_enabled && m_callback)
        m_callback(this);
}

void MenuItem::showPressed()
{
    m_pressed = true;
}

void MenuItem::showUnpressed()
{
    m_pressed = false;
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

// --- SpriteItem -----------------------------------------------------------------

SpriteItem::SpriteItem() = default;

SpriteItem* SpriteItem::create(Node* normal, Node* pressed, const MenuCallback& callback)
{
    return create(normal, pressed, nullptr, callback);
}

SpriteItem* SpriteItem::create(Node* normal, Node* pressed, Node* disabled, const MenuCallback& callback)
{
    SpriteItem* item = new SpriteItem();
    return adoptOrDelete(item, item->init(normal, pressed, disabled, callback));
}

bool SpriteItem::init(Node* normal, Node* pressed, Node* disabled, const MenuCallback& callback)
{
    // The normal image is required because getShownImage falls back on it when either of the
    // others is missing.
    if (!normal) {
        log("SpriteItem: no normal image");
        return false;
    }
    if (!MenuItem::init(callback))
        return false;
    setNormalImage(normal);
    setPressedImage(pressed);
    setDisabledImage(disabled);
    return true;
}

void SpriteItem::replaceImage(Node*& slot, Node* image)
{
    if (replaceShownChild(slot, image))
        updateImagesVisibility();
}

// Only the normal image sets the size, so a pressed or disabled image does not alter the touch
// area. A null image leaves the previous size in place.
void SpriteItem::setNormalImage(Node* image)
{
    replaceImage(m_normalImage, image);
    if (image)
        setSize(image->getSize());
}

void SpriteItem::setPressedImage(Node* image)
{
    replaceImage(m_pressedImage, image);
}

void SpriteItem::setDisabledImage(Node* image)
{
    replaceImage(m_disabledImage, image);
}

// Disabled wins over pressed: an item disabled while held shows its disabled image, or the normal
// one if there is none.
Node* SpriteItem::getShownImage() const
{
    if (!m_enabled)
        return m_disabledImage ? m_disabledImage : m_normalImage;
    if (m_pressed && m_pressedImage)
        return m_pressedImage;
    return m_normalImage;
}

void SpriteItem::updateImagesVisibility()
{
    Node* current = getShownImage();
    for (Node* image : {m_normalImage, m_pressedImage, m_disabledImage})
        if (image)
            image->setVisible(image == current);
}

void SpriteItem::showPressed()
{
    // The flag must change first, since getShownImage reads it to pick the visible image.
    MenuItem::showPressed();
    updateImagesVisibility();
}

void SpriteItem::showUnpressed()
{
    MenuItem::showUnpressed();
    updateImagesVisibility();
}

void SpriteItem::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

std::string SpriteItem::dumpTexture() const
{
    Node* current = getShownImage();
    return current ? current->dumpTexture() : "";
}

// --- ImageItem ------------------------------------------------------------------

ImageItem::ImageItem() = default;

ImageItem* ImageItem::create()
{
    ImageItem* item = new ImageItem();
    return adoptOrDelete(item, item->init());
}

ImageItem* ImageItem::create(const std::string& normalFile, const std::string& pressedFile,
                             const MenuCallback& callback)
{
    return create(normalFile, pressedFile, "", callback);
}

ImageItem* ImageItem::create(const std::string& normalFile, const std::string& pressedFile,
                             const std::string& disabledFile, const MenuCallback& callback)
{
    ImageItem* item = new ImageItem();
    return adoptOrDelete(item, item->init(normalFile, pressedFile, disabledFile, callback));
}

bool ImageItem::init()
{
    // Bypasses SpriteItem::init, which refuses a missing normal image, so the item can start
    // without images and get them from the setters.
    return MenuItem::init(nullptr);
}

bool ImageItem::init(const std::string& normalFile, const std::string& pressedFile, const std::string& disabledFile,
                     const MenuCallback& callback)
{
    Node* normal = Sprite::create(normalFile);
    // An empty name leaves the slot null, and the normal image then stands in for that state.
    Node* pressed = pressedFile.empty() ? nullptr : Sprite::create(pressedFile);
    Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return SpriteItem::init(normal, pressed, disabled, callback);
}

// --- LabelItem ------------------------------------------------------------------

LabelItem::LabelItem() = default;

LabelItem* LabelItem::create(TextLabel* label, const MenuCallback& callback)
{
    LabelItem* item = new LabelItem();
    return adoptOrDelete(item, item->init(label, callback));
}

bool LabelItem::init(TextLabel* label, const MenuCallback& callback)
{
    if (!label) {
        log("LabelItem: no label");
        return false;
    }
    if (!MenuItem::init(callback))
        return false;
    setLabel(label);
    return true;
}

void LabelItem::setLabel(TextLabel* label)
{
    if (!replaceShownChild(m_label, label))
        return;
    if (label)
        m_colorBeforeDisabled = label->getColor();
    fitToLabel();
}

void LabelItem::fitToLabel()
{
    setSize(m_label ? m_label->getSize() : Size());
}

// New text can change the label's size, so the item is refitted here. Text set directly on the
// label skips that step.
void LabelItem::setText(const std::string& text)
{
    if (!m_label)
        return;
    m_label->setText(text);
    fitToLabel();
}

void LabelItem::showPressed()
{
    if (!m_enabled)
        return;
    // Remember the scale on the first press only. A repeated press would otherwise save the
    // enlarged value: 1 becomes 1.2, then 1.44, and release would return to 1.2.
    if (!m_pressed)
        m_restingScale = getScale();
    MenuItem::showPressed();
    setScale(m_restingScale * 1.2f);
}

// Has no check of m_enabled, so an item disabled while pressed still shrinks back. Without a press
// the scale is left alone, as m_restingScale may be out of date.
void LabelItem::showUnpressed()
{
    if (m_pressed)
        setScale(m_restingScale);
    MenuItem::showUnpressed();
}

void LabelItem::setEnabled(bool enabled)
{
    // Acts on real changes only: disabling twice would save m_disabledColor as the colour to
    // restore. The comparison needs the old m_enabled, so the base call comes last.
    if (m_label && enabled != m_enabled) {
        if (enabled) {
            m_label->setColor(m_colorBeforeDisabled);
        } else {
            m_colorBeforeDisabled = m_label->getColor();
            m_label->setColor(m_disabledColor);
        }
    }
    MenuItem::setEnabled(enabled);
}

std::string LabelItem::dumpText() const
{
    return m_label ? m_label->getText() : "";
}

// --- FontItem -------------------------------------------------------------------

namespace {
float g_fontItemSize = 32;
// The local static is built on the first call, so code running during static initialisation
// elsewhere still gets a constructed string.
std::string& fontItemName()
{
    static std::string name = "Helvetica";
    return name;
}
}  // namespace

void FontItem::setFontSize(float size)
{
    g_fontItemSize = size;
}

float FontItem::getFontSize()
{
    return g_fontItemSize;
}

void FontItem::setFontName(const std::string& name)
{
    fontItemName() = name;
}

const std::string& FontItem::getFontName()
{
    return fontItemName();
}

FontItem* FontItem::create(const std::string& text, const MenuCallback& callback)
{
    FontItem* item = new FontItem();
    return adoptOrDelete(item, item->init(text, callback));
}

// The shared name and size are read once here, so setFontName and setFontSize affect only items
// created afterwards.
bool FontItem::init(const std::string& text, const MenuCallback& callback)
{
    return LabelItem::init(TextLabel::create(text, fontItemName(), g_fontItemSize), callback);
}

// --- ToggleItem -----------------------------------------------------------------

ToggleItem::ToggleItem() = default;

ToggleItem::~ToggleItem()
{
    // Drops the references taken in addSubItem. The shown item's reference as a child is separate,
    // and Node's destructor releases it.
    for (MenuItem* item : m_subItems)
        item->release();
}

ToggleItem* ToggleItem::create(const MenuCallback& callback, const std::vector<MenuItem*>& items)
{
    ToggleItem* toggle = new ToggleItem();
    return adoptOrDelete(toggle, toggle->init(callback, items));
}

bool ToggleItem::init(const MenuCallback& callback, const std::vector<MenuItem*>& items)
{
    if (!MenuItem::init(callback))
        return false;
    for (MenuItem* item : items)
        addSubItem(item);
    return true;
}

void ToggleItem::addSubItem(MenuItem* item)
{
    if (!item) {
        log("ToggleItem: null sub-item ignored");
        return;
    }
    // Only the shown sub-item is a child, so the toggle needs its own reference to keep the others
    // alive while they are detached.
    item->retain();
    m_subItems.push_back(item);
    if (!m_shown)
        setSelectedIndex(0);
}

void ToggleItem::setSelectedIndex(unsigned int index)
{
    if (index >= m_subItems.size())
        return;
    MenuItem* item = m_subItems[index];
    m_selectedIndex = index;
    // The same item may be listed twice; the index then moves but the child stays.
    if (item == m_shown)
        return;
    if (m_shown) {
        if (m_pressed)
            m_shown->showUnpressed();
        // Passing false keeps the item's timers and actions, paused, until it is shown again.
        removeChild(m_shown, false);
    }
    m_shown = item;
    addChild(item);
    // The box includes the sub-item's scale: a 40×20 item at scale 2 makes the toggle 80×40 and is
    // placed at (40, 20), which centres it if its pivot is central.
    const Rect box = item->getBoundingBox();
    setSize(box.size);
    item->setPosition(box.size.width / 2, box.size.height / 2);
    if (m_pressed)
        item->showPressed();
}

MenuItem* ToggleItem::getSelectedItem() const
{
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void ToggleItem::activate()
{
    if (!m_enabled)
        return;
    // Advance before the callback runs, so it sees the new selection. With three sub-items, index
    // 2 wraps to (2 + 1) % 3 = 0. The sub-items' own callbacks are not run.
    if (!m_subItems.empty())
        setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned>(m_subItems.size()));
    MenuItem::activate();
}

void ToggleItem::showPressed()
{
    MenuItem::showPressed();
    if (m_shown)
        m_shown->showPressed();
}

void ToggleItem::showUnpressed()
{
    MenuItem::showUnpressed();
    if (m_shown)
        m_shown->showUnpressed();
}

void ToggleItem::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    // Detached sub-items are updated too, so a later switch shows the right state.
    for (MenuItem* item : m_subItems)
        item->setEnabled(enabled);
}

std::string ToggleItem::dumpTexture() const
{
    MenuItem* item = getSelectedItem();
    return item ? item->dumpTexture() : "";
}

std::string ToggleItem::dumpText() const
{
    MenuItem* item = getSelectedItem();
    return item ? item->dumpText() : "";
}

}  // namespace engine
