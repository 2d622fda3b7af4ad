#pragma once
// A layer holding menu items, served by the touch router as a single-touch handler at
// kMenuTouchPriority that keeps the touches it claims. It claims a touch that
// begins on an enabled, visible item while the menu and all its ancestors are visible
// and the menu is enabled; the item under the finger is shown pressed while the finger
// moves; lifting the finger on it activates it (after showing it unpressed). One touch
// at a time: while a touch is tracked, others are not claimed.
//
// A menu is placed by its corner: items' positions are relative to the menu's
// position, so an item at (0, 0) is centred on it. A new menu covers the window and
// sits at the window's centre.
#include <vector>

#include "engine/Layer.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(MenuItem* item);
    static Menu* create(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void registerTouchHandler() override;
    bool onTouchDown(Touch* touch) override;
    void onTouchMove(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onTouchCancel(Touch* touch) override;
    void onExitStage() override;
    void removeChild(Node* child, bool stopActivity = true) override;

protected:
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);
    enum class State { Idle, Tracking };
    Menu();
    // The enabled, visible item under the touch, or null (last added wins on overlap).
    MenuItem* getItemUnder(Touch* touch) const;
    // The menu and every ancestor are visible.
    bool isShownOnScreen() const;

    State m_state = State::Idle;
    MenuItem* m_pressedItem = nullptr;  // a child, or null
    bool m_enabled = true;
};

}  // namespace engine
