#include "engine/MenuItem.h"

#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/platform/Log.h"

namespace engine {

// --- MenuItem -----------------------------------------------------------------------

MenuItem::MenuItem()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

MenuItem* MenuItem::create(const MenuCallback& callback)
{
    MenuItem* item = new MenuItem();
    return adoptOrDelete(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const MenuCallback& callback)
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

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

// --- MenuItemSprite -----------------------------------------------------------------

MenuItemSprite::MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback)
{
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    MenuItemSprite* item = new MenuItemSprite();
    return adoptOrDelete(item, item->initWithNormalSprite(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    if (!normal) {
        log("MenuItemSprite: no normal image");
        return false;
    }
    if (!MenuItem::initWithCallback(callback))
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    if (replaceShownChild(slot, image))
        updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_normalImage, image);
    if (image)
        setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_disabledImage, image);
}

Node* MenuItemSprite::getCurrentImage() const
{
    if (!m_enabled)
        return m_disabledImage ? m_disabledImage : m_normalImage;
    if (m_selected && m_selectedImage)
        return m_selectedImage;
    return m_normalImage;
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* current = getCurrentImage();
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image)
            image->setVisible(image == current);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

std::string MenuItemSprite::dumpTexture() const
{
    Node* current = getCurrentImage();
    return current ? current->dumpTexture() : "";
}

// --- MenuItemImage ------------------------------------------------------------------

MenuItemImage::MenuItemImage() = default;

MenuItemImage* MenuItemImage::create()
{
    MenuItemImage* item = new MenuItemImage();
    return adoptOrDelete(item, item->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback)
{
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback)
{
    MenuItemImage* item = new MenuItemImage();
    return adoptOrDelete(item, item->initWithNormalImage(normalFile, selectedFile, disabledFile, callback));
}

bool MenuItemImage::init()
{
    return MenuItem::initWithCallback(nullptr);
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, const MenuCallback& callback)
{
    Node* normal = Sprite::create(normalFile);
    Node* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

// --- MenuItemLabel ------------------------------------------------------------------

MenuItemLabel::MenuItemLabel() = default;

MenuItemLabel* MenuItemLabel::create(LabelTTF* label, const MenuCallback& callback)
{
    MenuItemLabel* item = new MenuItemLabel();
    return adoptOrDelete(item, item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(LabelTTF* label, const MenuCallback& callback)
{
    if (!label) {
        log("MenuItemLabel: no label");
        return false;
    }
    if (!MenuItem::initWithCallback(callback))
        return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(LabelTTF* label)
{
    if (!replaceShownChild(m_label, label))
        return;
    if (label)
        m_colorBackup = label->getColor();
    fitToLabel();
}

void MenuItemLabel::fitToLabel()
{
    setContentSize(m_label ? m_label->getContentSize() : Size());
}

void MenuItemLabel::setString(const std::string& text)
{
    if (!m_label)
        return;
    m_label->setString(text);
    fitToLabel();
}

void MenuItemLabel::selected()
{
    if (!m_enabled)
        return;
    if (!m_selected)
        m_originalScale = getScale();
    MenuItem::selected();
    setScale(m_originalScale * 1.2f);
}

void MenuItemLabel::unselected()
{
    if (m_selected)
        setScale(m_originalScale);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled)
{
    if (m_label && enabled != m_enabled) {
        if (enabled) {
            m_label->setColor(m_colorBackup);
        } else {
            m_colorBackup = m_label->getColor();
            m_label->setColor(m_disabledColor);
        }
    }
    MenuItem::setEnabled(enabled);
}

std::string MenuItemLabel::dumpText() const
{
    return m_label ? m_label->getString() : "";
}

// --- MenuItemFont -------------------------------------------------------------------

namespace {
float g_fontItemSize = 32;
std::string& fontItemName()
{
    static std::string name = "Helvetica";
    return name;
}
}  // namespace

void MenuItemFont::setFontSize(float size)
{
    g_fontItemSize = size;
}

float MenuItemFont::getFontSize()
{
    return g_fontItemSize;
}

void MenuItemFont::setFontName(const std::string& name)
{
    fontItemName() = name;
}

const std::string& MenuItemFont::getFontName()
{
    return fontItemName();
}

MenuItemFont* MenuItemFont::create(const std::string& text, const MenuCallback& callback)
{
    MenuItemFont* item = new MenuItemFont();
    return adoptOrDelete(item, item->initWithString(text, callback));
}

bool MenuItemFont::initWithString(const std::string& text, const MenuCallback& callback)
{
    return initWithLabel(LabelTTF::create(text, fontItemName(), g_fontItemSize), callback);
}

// --- MenuItemToggle -----------------------------------------------------------------

MenuItemToggle::MenuItemToggle() = default;

MenuItemToggle::~MenuItemToggle()
{
    for (MenuItem* item : m_subItems)
        item->release();
}

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items)
{
    MenuItemToggle* toggle = new MenuItemToggle();
    return adoptOrDelete(toggle, toggle->initWithCallback(callback, items));
}

bool MenuItemToggle::initWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items)
{
    if (!MenuItem::initWithCallback(callback))
        return false;
    for (MenuItem* item : items)
        addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item) {
        log("MenuItemToggle: null sub-item ignored");
        return;
    }
    item->retain();
    m_subItems.push_back(item);
    if (!m_shown)
        setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned int index)
{
    if (index >= m_subItems.size())
        return;
    MenuItem* item = m_subItems[index];
    m_selectedIndex = index;
    if (item == m_shown)
        return;
    if (m_shown) {
        if (m_selected)
            m_shown->unselected();
        removeChild(m_shown, false);
    }
    m_shown = item;
    addChild(item);
    const Rect box = item->getBoundingBox();
    setContentSize(box.size);
    item->setPosition(box.size.width / 2, box.size.height / 2);
    if (m_selected)
        item->selected();
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::activate()
{
    if (!m_enabled)
        return;
    if (!m_subItems.empty())
        setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned>(m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (m_shown)
        m_shown->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (m_shown)
        m_shown->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_subItems)
        item->setEnabled(enabled);
}

std::string MenuItemToggle::dumpTexture() const
{
    MenuItem* item = getSelectedItem();
    return item ? item->dumpTexture() : "";
}

std::string MenuItemToggle::dumpText() const
{
    MenuItem* item = getSelectedItem();
    return item ? item->dumpText() : "";
}

}  // namespace engine
