#include "select/DralLevelMenu.h"

#include "engine/Director.h"
#include "engine/TouchDispatcher.h"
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
    return engine::adoptOrDelete(menu,
                                 menu->initWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{}));
}

void DralLevelMenu::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kLevelMenuPriority, false);
}

bool DralLevelMenu::onTouchBegan(Touch* touch)
{
    m_moved = false;
    return Menu::onTouchBegan(touch);
}

void DralLevelMenu::onTouchMoved(Touch* touch)
{
    log("-------------ghviuebgvrft-------------");
    m_moved = true;
    Menu::onTouchMoved(touch);
}

void DralLevelMenu::onTouchEnded(Touch* touch)
{
    if (!m_moved) {
        Menu::onTouchEnded(touch);
        return;
    }
    // A drag belongs to the page view: leave the item as it was before the touch.
    stopTracking();
}

void DralLevelMenu::onTouchCancelled(Touch*)
{
    stopTracking();
}

void DralLevelMenu::stopTracking()
{
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_state = State::Waiting;
    m_moved = false;
}
