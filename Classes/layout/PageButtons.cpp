/*
 * Builds image buttons and puts each in a menu of its own. A missing image gives a null item,
 * which the sizing and placing helpers accept, so a page can pass the result along without
 * checking it.
 */
#include "layout/PageButtons.h"

#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/platform/Log.h"

engine::ImageItem* pageImageButton(const char* pageName, const char* normal, const char* pressed,
                                   const engine::MenuCallback& callback, float k)
{
    engine::ImageItem* item = engine::ImageItem::create(normal, pressed, callback);
    if (!item) {
        engine::log("%s: missing image %s, button left out", pageName, normal);
        return nullptr;
    }
    item->setScale(k);
    return item;
}

engine::Size pageScaledSize(engine::Node* node, float k)
{
    return node ? node->getSize() * k : engine::Size();
}

void placeInMenu(engine::Node* page, engine::MenuItem* item, float x, float y)
{
    if (!item) {
        return;
    }
    engine::Menu* menu = engine::Menu::create(item);
    // With the item at its menu's origin, the menu's position alone decides where the button
    // appears.
    item->setPosition(0, 0);
    menu->setPosition(x, y);
    page->addChild(menu);
}

engine::Menu* addHiddenDeleteMenu(engine::Node* view, const char* viewName, const char* image,
                                  const engine::MenuCallback& callback)
{
    engine::ImageItem* item = engine::ImageItem::create(image, image, callback);
    if (!item) {
        engine::log("%s: missing image %s, no delete button", viewName, image);
        return nullptr;
    }
    engine::Menu* menu = engine::Menu::create(item);
    view->addChild(menu);
    // The button starts out hidden, and the caller shows it through the returned menu.
    menu->setVisible(false);
    return menu;
}
