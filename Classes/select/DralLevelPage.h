#pragma once
// The levels of one category as numbered buttons, twenty to a page (four columns,
// five rows, filled row by row from the top left) on a paged view with a row of dots
// under it. Buttons below the category's progress are open; a tap on an open one
// pushes the game page, a tap on a locked one shows a tip. The page stays alive
// under the game page and, as the level manager's observer, unlocks the next button
// as soon as a level is passed. Only its back button leaves it.
//
// A category may hold thousands of levels, so a page of buttons is built only once it
// can be seen: the page shown and its neighbours when the page opens, and the next
// ones as the player turns or drags. Which levels are open is kept per level from the
// start, so a page built later shows the same locks as one built at once.
#include <vector>

#include "data/LevelManager.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace engine {
class TextLabel;
}
class DralLevelButton;
class GVPageView;
class QZPageIndicator;

class DralLevelPage : public engine::Layer, public LevelManagerObserver {
public:
    static engine::Scene* scene(int catid);
    static DralLevelPage* create(int catid);

    explicit DralLevelPage(int catid);
    ~DralLevelPage() override;
    bool init() override;

    void back_toggled(engine::RefCounted* sender);
    void onOptionButtonSelected(DralLevelButton* button);
    void onPageViewChanged(GVPageView* view);
    void levelPassed(DralLevel* level, int catid, int index) override;

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

    // Every level's button, one per level in the category's order (builds the pages not
    // built yet).
    const std::vector<DralLevelButton*>& getButtons();
    engine::TextLabel* getTitle() const { return m_title; }
    engine::TextLabel* getCounter() const { return m_counter; }
    // Index of the newest open level, -1 when every level is passed or none is open.
    int getNewest() const { return m_newest; }

private:
    int currentProgress() const;
    void addBackMenu(float& backHeight);
    void addTitle(float backHeight);
    GVPageView* buildPages(const std::vector<DralLevel*>& levels, const engine::Size& pageSize);
    void buildPage(int page);
    // Builds the pages the view's window shows, and one more on either side.
    void buildPagesInView();
    void showPage(int page);
    int newestOpen() const;
    int passedCount() const;
    void updateCounter();
    void markButton(int index);

    engine::Size m_visibleSize;
    QZPageIndicator* m_indicator = nullptr;  // child; null when the category is empty
    int m_catid = 0;
    std::vector<DralLevelButton*> m_buttons;  // owned by the tree; index = level index; null until built
    std::vector<char> m_open;                 // per level: unlocked (progress at creation, then passes)
    std::vector<engine::Node*> m_pages;       // page nodes, owned by the tree
    std::vector<char> m_pageBuilt;            // per page: its buttons exist
    GVPageView* m_pageView = nullptr;         // child; null when the category is empty
    engine::Size m_buttonSize;
    float m_margin = 0;                      // left edge of the grid in a page
    int m_newest = -1;                       // the newest open level's index (progress - 1), -1 when none
    engine::TextLabel* m_title = nullptr;    // child
    engine::TextLabel* m_counter = nullptr;  // child: "passed / levels"
};
