#pragma once
// Items of a Menu. An item is a node placed by its centre whose size is that of the
// image or label it shows; the menu shows it pressed while a finger is on it
// (showPressed()/showUnpressed()) and activates it when the finger is lifted on it
// (activate() calls the callback with the item as sender). Disabled items are never
// pressed or activated.
//
// SpriteItem shows one of up to three nodes (normal, pressed, disabled; a missing
// pressed or disabled image falls back to the normal one). ImageItem makes those
// nodes as sprites from files. ToggleItem shows one of its sub-items and advances
// its selected index (which sub-item is chosen) before its callback runs. LabelItem
// shows a label; FontItem makes that label from text with a shared default font name
// and size.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class TextLabel;

using MenuCallback = std::function<void(RefCounted*)>;

class MenuItem : public Node {
public:
    static MenuItem* create(const MenuCallback& callback = nullptr);

    virtual void activate();
    virtual void showPressed();
    virtual void showUnpressed();
    bool isPressed() const { return m_pressed; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setCallback(const MenuCallback& callback) { m_callback = callback; }
    // Bounding box in the parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    using Node::init;
    bool init(const MenuCallback& callback);
    MenuItem();
    // Puts node in slot as the child the item shows, hung from the item's origin; the
    // child it replaces is removed. False when node is already there.
    template <typename T>
    bool replaceShownChild(T*& slot, T* node)
    {
        if (slot == node)
            return false;
        if (slot)
            removeChild(slot, true);
        slot = node;
        if (node) {
            addChild(node);
            node->setPivot(Vec2(0, 0));
            node->setPosition(0, 0);
        }
        return true;
    }
    MenuCallback m_callback;
    bool m_pressed = false;
    bool m_enabled = true;
};

class SpriteItem : public MenuItem {
public:
    static SpriteItem* create(Node* normal, Node* pressed, const MenuCallback& callback = nullptr);
    static SpriteItem* create(Node* normal, Node* pressed, Node* disabled, const MenuCallback& callback);

    void setNormalImage(Node* image);
    void setPressedImage(Node* image);
    void setDisabledImage(Node* image);
    // The image shown now.
    Node* getShownImage() const;

    void showPressed() override;
    void showUnpressed() override;
    void setEnabled(bool enabled) override;
    std::string dumpTexture() const override;

protected:
    using MenuItem::init;
    // false when normal is null.
    bool init(Node* normal, Node* pressed, Node* disabled, const MenuCallback& callback);
    SpriteItem();
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image);

    Node* m_normalImage = nullptr;  // children of the item
    Node* m_pressedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

class ImageItem : public SpriteItem {
public:
    static ImageItem* create();
    // Null when the normal image cannot be loaded.
    static ImageItem* create(const std::string& normalFile, const std::string& pressedFile,
                             const MenuCallback& callback = nullptr);
    static ImageItem* create(const std::string& normalFile, const std::string& pressedFile,
                             const std::string& disabledFile, const MenuCallback& callback);

protected:
    bool init() override;
    // Empty file names mean "no such image".
    bool init(const std::string& normalFile, const std::string& pressedFile, const std::string& disabledFile,
              const MenuCallback& callback);
    ImageItem();
};

class LabelItem : public MenuItem {
public:
    static LabelItem* create(TextLabel* label, const MenuCallback& callback = nullptr);

    void setText(const std::string& text);
    TextLabel* getLabel() const { return m_label; }
    void setLabel(TextLabel* label);

    void showPressed() override;  // the label grows a little while pressed
    void showUnpressed() override;
    void setEnabled(bool enabled) override;
    std::string dumpText() const override;

protected:
    using MenuItem::init;
    bool init(TextLabel* label, const MenuCallback& callback);
    LabelItem();
    void fitToLabel();

    TextLabel* m_label = nullptr;  // child
    Rgb m_colorBeforeDisabled;
    Rgb m_disabledColor = Rgb(126, 126, 126);
    float m_restingScale = 1;
};

class FontItem : public LabelItem {
public:
    static void setFontSize(float size);
    static float getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    static FontItem* create(const std::string& text, const MenuCallback& callback = nullptr);

protected:
    using LabelItem::init;
    bool init(const std::string& text, const MenuCallback& callback);
    FontItem() = default;
};

class ToggleItem : public MenuItem {
public:
    static ToggleItem* create(const MenuCallback& callback, const std::vector<MenuItem*>& items);
    ~ToggleItem() override;

    void addSubItem(MenuItem* item);
    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return m_selectedIndex; }
    MenuItem* getSelectedItem() const;

    // Advances the index (wrapping), shows the new item, then calls the callback.
    void activate() override;
    void showPressed() override;
    void showUnpressed() override;
    void setEnabled(bool enabled) override;
    std::string dumpTexture() const override;
    std::string dumpText() const override;

protected:
    // A toggle made without items starts empty; addSubItem fills it.
    using MenuItem::init;
    bool init(const MenuCallback& callback, const std::vector<MenuItem*>& items);
    ToggleItem();

private:
    std::vector<MenuItem*> m_subItems;  // retained; the selected one is also a child
    unsigned int m_selectedIndex = 0;
    MenuItem* m_shown = nullptr;
};

}  // namespace engine
