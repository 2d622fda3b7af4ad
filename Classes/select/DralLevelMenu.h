#pragma once
// A menu for items laid over a paged view. It takes single touches at priority 1
// without keeping them, so the page view under it sees the same touches, and a
// touch that moved at all (there is no distance threshold) is a drag, not a tap: it
// activates nothing. A drag or a cancelled touch unselects the item it was on and
// the menu waits for the next touch.
#include "engine/Menu.h"
#include "engine/MenuItem.h"

class DralLevelMenu : public engine::Menu {
public:
    static DralLevelMenu* create();
    static DralLevelMenu* create(engine::MenuItem* item);

    void registerTouchHandler() override;
    bool onTouchDown(engine::Touch* touch) override;
    void onTouchMove(engine::Touch* touch) override;
    void onTouchUp(engine::Touch* touch) override;
    void onTouchCancel(engine::Touch* touch) override;

private:
    void stopTracking();

    bool m_moved = false;  // the current touch moved since it began
};
