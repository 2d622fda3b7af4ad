/*
 * Tells a tap from a drag with one flag: a touch going down clears it, a move sets it, and the
 * touch's end reads it. An unmoved touch ends in the base menu's own handler; a moved or cancelled
 * one skips that handler and has its tracking reset here.
 */
#include "select/DralLevelMenu.h"

#include "engine/Theatre.h"
#include "engine/TouchRouter.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

constexpr int kLevelMenuPriority = 1;

}  // namespace

DralLevelMenu* DralLevelMenu::create()
{
    auto* menu = new DralLevelMenu();
    return engine::adoptOrDelete(menu, menu->init());
}

DralLevelMenu* DralLevelMenu::create(MenuItem* item)
{
    auto* menu = new DralLevelMenu();
    return engine::adoptOrDelete(menu, menu->init(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{}));
}

void DralLevelMenu::registerTouchHandler()
{
    Theatre::shared()->getTouchRouter()->addSingleTouchHandler(this, kLevelMenuPriority, false);
}

bool DralLevelMenu::onTouchDown(Touch* touch)
{
    m_moved = false;
    return Menu::onTouchDown(touch);
}

void DralLevelMenu::onTouchMove(Touch* touch)
{
    log("-------------ghviuebgvrft-------------");
    m_moved = true;
    Menu::onTouchMove(touch);
}

void DralLevelMenu::onTouchUp(Touch* touch)
{
    if (!m_moved) {
        Menu::onTouchUp(touch);
        return;
    }
    // A drag belongs to the page view: leave the item as it was before the touch.
    stopTracking();
}

void DralLevelMenu::onTouchCancel(Touch*)
{
    stopTracking();
}

void DralLevelMenu::stopTracking()
{
    // The item gets its normal look back while the pointer to it is still held; the next line
    // forgets which item it was.
    if (m_pressedItem)
        m_pressedItem->showUnpressed();
    m_pressedItem = nullptr;
    m_state = State::Idle;
    m_moved = false;
}
