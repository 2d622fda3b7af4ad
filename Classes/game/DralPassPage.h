#pragma once
// The overlay shown when a level is passed: it dims the page, pops in a panel with
// "过关成功" / "Well done!" and offers main menu, replay and (when there is one) next
// level. It knows nothing of levels; the delegate decides what each choice means.
// While shown it claims every touch that gets past the menus, so the figure below
// cannot be drawn on, while buttons (its own and the page's) keep working.
#include <string>

#include "engine/Layer.h"

namespace engine {
class ColorLayer;
class TextLabel;
class Menu;
class Sprite;
}  // namespace engine
class DralPassPageDelegate;

class DralPassPage : public engine::Layer {
public:
    // `line`: what the panel says under its title; "" says that a category is done when
    // there is no next level.
    static DralPassPage* create(bool hasNextLevel, const std::string& line = "");
    // Shows a new overlay on top of the current scene.
    static void showWithDelegate(DralPassPageDelegate* delegate, bool hasNextLevel, const std::string& line = "");

    bool init() override;
    void onEnterStage() override;
    void onExitStage() override;
    bool onTouchDown(engine::Touch* touch) override;

    void main_page_toggled(engine::RefCounted* sender);
    void replay_toggled(engine::RefCounted* sender);
    void next_level_toggled(engine::RefCounted* sender);

    engine::Menu* getMenu() const { return m_menu; }
    engine::Sprite* getBgSprite() const { return m_bgSprite; }
    engine::TextLabel* getCompleteLabel() const { return m_completeLabel; }

private:
    DralPassPage(bool hasNextLevel, const std::string& line) : m_hasNextLevel(hasNextLevel), m_line(line) {}
    void addButtons(float panelWidth, float panelHeight);
    void addCompleteLine(float y);

    DralPassPageDelegate* m_delegate = nullptr;  // not owned; null until shown
    bool m_hasNextLevel = false;
    std::string m_line;  // under the title; "" for the category's end where there is no next level
    engine::ColorLayer* m_maskLayer = nullptr;
    engine::Sprite* m_bgSprite = nullptr;  // null if its image is missing
    engine::TextLabel* m_titleLabel = nullptr;
    engine::TextLabel* m_completeLabel = nullptr;  // child on a category's last level, else null
    engine::Menu* m_menu = nullptr;
};
