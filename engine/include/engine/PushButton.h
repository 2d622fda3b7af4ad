#pragma once
// A push button with a text title and an optional nine-slice background. It is a
// single-touch handler at kMenuTouchPriority - 1 (served before menus, which sit at
// kMenuTouchPriority) that claims and keeps a touch beginning inside its bounds:
// the title plus the margins around it (default 12 points left and right, 6 above and
// below), or the background's size when that is larger. While the claimed finger is
// inside, the button is highlighted and the title takes the highlighted colour;
// lifting the finger inside raises Tap, outside UpOutside.
//
// The button is placed by its centre (unlike other layers), so its position is the
// middle of the title. A disabled, invisible or off-stage button claims nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class TextLabel;
class NineSliceSprite;

// Bit flags; handlers are bound to any combination.
enum class ButtonEvent : unsigned {
    Down = 1u << 0,         // a touch began inside
    MoveInside = 1u << 1,   // moved, still inside
    MoveOutside = 1u << 2,  // moved, still outside
    MoveIn = 1u << 3,       // moved from outside to inside
    MoveOut = 1u << 4,      // moved from inside to outside
    Tap = 1u << 5,          // lifted inside: the usual "tap"
    UpOutside = 1u << 6,    // lifted outside
    Cancel = 1u << 7,       // the system took the touch away
};
inline ButtonEvent operator|(ButtonEvent a, ButtonEvent b)
{
    return static_cast<ButtonEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool hasHandlerFor(ButtonEvent mask, ButtonEvent event)
{
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(event)) != 0;
}

enum class ButtonState { Normal, Highlighted, Disabled };

using ButtonHandler = std::function<void(RefCounted* sender, ButtonEvent event)>;

class PushButton : public Layer {
public:
    // title must not be null; background may be.
    static PushButton* create(TextLabel* title, NineSliceSprite* background);
    static PushButton* create(const std::string& title, const std::string& fontName, float fontSize);

    TextLabel* getTitleLabel() const { return m_titleLabel; }
    const std::string& getTitle() const;

    void setTitleColor(const Rgb& color, ButtonState state);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    ButtonState getState() const;

    // target is only a key for removal; it is not retained.
    void addHandler(RefCounted* target, const ButtonHandler& handler, ButtonEvent events);
    // Drops the target's bindings for those events (all of the target's when events
    // covers them all).
    void removeHandler(RefCounted* target, ButtonEvent events);
    void fireEvents(ButtonEvent events);

    // Where the touch would land, judged in the button's own space.
    bool containsTouch(const Touch* touch) const;
    // Re-measures after the title or margins changed.
    void remeasure();

    void registerTouchHandler() override;
    bool onTouchDown(Touch* touch) override;
    void onTouchMove(Touch* touch) override;
    void onTouchUp(Touch* touch) override;
    void onTouchCancel(Touch* touch) override;
    // Leaving the stage drops a touch in progress without raising an event.
    void onExitStage() override;

    std::string dumpText() const override;

protected:
    using Layer::init;
    bool init(TextLabel* title, NineSliceSprite* background);
    PushButton();

private:
    struct Binding {
        RefCounted* target;
        ButtonHandler handler;
        ButtonEvent events;
    };
    bool isShownOnScreen() const;
    void applyTitleColor();

    TextLabel* m_titleLabel = nullptr;        // child
    NineSliceSprite* m_background = nullptr;  // child, or null
    Rgb m_titleColors[3];                     // by ButtonState
    float m_marginH = 12, m_marginV = 6;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_tracking = false;  // a claimed touch is down
    std::vector<Binding> m_bindings;
};

}  // namespace engine
