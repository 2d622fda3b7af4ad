/*
 * Routes one touch at a time to the items of a menu. onTouchDown claims a touch that lands on an
 * item and moves m_state from Idle to Tracking; onTouchMove shifts m_pressedItem as the finger
 * slides; onTouchUp or onTouchCancel returns to Idle, and a lift over the pressed item activates
 * it. m_pressedItem holds no reference of its own, so leaving the stage or removing that child
 * clears it.
 */
#include "engine/Menu.h"

#include "engine/Theatre.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"

namespace engine {

Menu::Menu() = default;

Menu* Menu::create()
{
    return create(std::vector<MenuItem*>{});
}

Menu* Menu::create(MenuItem* item)
{
    // A null item gives an empty menu instead of a list holding a null pointer.
    return create(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::create(const std::vector<MenuItem*>& items)
{
    Menu* menu = new Menu();
    return adoptOrDelete(menu, menu->init(items));
}

bool Menu::init()
{
    return init({});
}

bool Menu::init(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    const Size win = Theatre::shared()->getSurfaceSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchMode(TouchMode::SingleTouch);
    setTouchPriority(kMenuTouchPriority);
    setKeepsTouches(true);
    setTakesTouches(true);
    for (MenuItem* item : items)
        addChild(item);
    return true;
}

void Menu::registerTouchHandler()
{
    Theatre::shared()->getTouchRouter()->addSingleTouchHandler(this, getTouchPriority(), keepsTouches());
}

// Touches come from the router, not through the tree walk that skips hidden nodes, so the
// visibility of each ancestor has to be checked here.
bool Menu::isShownOnScreen() const
{
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

MenuItem* Menu::getItemUnder(Touch* touch) const
{
    const std::vector<Node*>& children = getChildren();
    // Children are sorted in drawing order, so walking backwards finds the topmost item first:
    // with draw orders 0, 0 and 5, the 5 is tested before the newer zero.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->touchToLocal(touch);
        const Size size = item->getSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchDown(Touch* touch)
{
    if (m_state != State::Idle || !m_enabled || !isShownOnScreen())
        return false;
    MenuItem* item = getItemUnder(touch);
    if (!item)
        return false;
    m_state = State::Tracking;
    m_pressedItem = item;
    item->showPressed();
    return true;
}

void Menu::onTouchMove(Touch* touch)
{
    if (m_state != State::Tracking)
        return;
    MenuItem* item = getItemUnder(touch);
    if (item == m_pressedItem)
        return;
    if (m_pressedItem)
        m_pressedItem->showUnpressed();
    m_pressedItem = item;
    if (item)
        item->showPressed();
}

void Menu::onTouchUp(Touch* touch)
{
    if (m_state != State::Tracking)
        return;
    MenuItem* item = m_pressedItem;
    // The tracking state is cleared before activate, since the callback may come back into the
    // menu.
    m_state = State::Idle;
    m_pressedItem = nullptr;
    if (!item)
        return;
    item->showUnpressed();
    // The finger may have left the item without a move event reporting it.
    if (getItemUnder(touch) == item)
        item->activate();
}

void Menu::onTouchCancel(Touch* touch)
{
    (void)touch;
    if (m_pressedItem)
        m_pressedItem->showUnpressed();
    m_pressedItem = nullptr;
    m_state = State::Idle;
}

void Menu::onExitStage()
{
    if (m_pressedItem)
        m_pressedItem->showUnpressed();
    m_pressedItem = nullptr;
    m_state = State::Idle;
    Layer::onExitStage();
}

void Menu::removeChild(Node* child, bool stopActivity)
{
    // Clear the pointer before the base call gives up the menu's reference. Tracking goes on and
    // may press another item.
    if (child && child == m_pressedItem)
        m_pressedItem = nullptr;
    Layer::removeChild(child, stopActivity);
}

}  // namespace engine
