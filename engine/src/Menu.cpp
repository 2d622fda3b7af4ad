/*
 * Tracks one touch over a set of menu items and activates the item the finger lifts on.
 * onTouchDown() claims a touch only if it hits a visible, enabled item; m_state then stays
 * TrackingTouch until the touch ends, is cancelled or the menu exits. Meanwhile m_selectedItem
 * follows the finger and is null while no item is under it.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"

namespace engine {

Menu::Menu() = default;

Menu* Menu::create()
{
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item)
{
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    Menu* menu = new Menu();
    return adoptOrDelete(menu, menu->initWithArray(items));
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    const Size win = Director::shared()->getWindowSize();
    setPosition(win.width / 2, win.height / 2);
    // On a layer that is not running these setters only store values, which are used when
    // Layer::onEnter() registers the menu.
    setTouchMode(TouchMode::SingleTouch);
    setTouchPriority(kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items)
        addChild(item);
    return true;
}

// Registers for single touches whatever the touch mode says, because the tracking here follows one
// finger.
void Menu::registerTouchHandler()
{
    Director::shared()->getTouchRouter()->addSingleTouchHandler(this, getTouchPriority(), isSwallowsTouches());
}

bool Menu::isShownOnScreen() const
{
    // Each node's flag covers only itself, so a hidden ancestor has to be looked for up the whole
    // chain.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const
{
    const std::vector<Node*>& children = getChildren();
    // Runs backwards so that the child later in the list wins where two items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->touchToLocal(touch);
        const Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchDown(Touch* touch)
{
    // While one touch is tracked the state is not Waiting, so a second finger is refused.
    if (m_state != State::Waiting || !m_enabled || !isShownOnScreen())
        return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item)
        return false;
    m_state = State::TrackingTouch;
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMove(Touch* touch)
{
    if (m_state != State::TrackingTouch)
        return;
    MenuItem* item = getItemForTouch(touch);
    if (item == m_selectedItem)
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = item;
    if (item)
        item->selected();
}

void Menu::onTouchUp(Touch* touch)
{
    if (m_state != State::TrackingTouch)
        return;
    MenuItem* item = m_selectedItem;
    // The tracking is reset before activate() runs, since the callback may change or leave this
    // menu.
    m_state = State::Waiting;
    m_selectedItem = nullptr;
    if (!item)
        return;
    // Comes before the hit test, so that an item enlarged by its selection is tested at its normal
    // size.
    item->unselected();
    // The finger may have left the item without a move event reporting it.
    if (getItemForTouch(touch) == item)
        item->activate();
}

void Menu::onTouchCancel(Touch* touch)
{
    (void)touch;
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_state = State::Waiting;
}

void Menu::onExit()
{
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = nullptr;
    // Without this reset a menu that exits in the middle of a touch would refuse new touches after
    // it is entered again.
    m_state = State::Waiting;
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // Forgets the item so that later touch events do not use a pointer to a removed child. The
    // touch itself stays tracked and may still select another item.
    if (child && child == m_selectedItem)
        m_selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

}  // namespace engine
