#pragma once
// The levels of one category as numbered buttons, twenty to a page (four columns,
// five rows, filled row by row from the top left) on a paged view with a row of dots
// under it. Buttons below the category's progress are open; a tap on an open one
// pushes the game page, a tap on a locked one shows a tip. The page stays alive
// under the game page and, as the level manager's observer, unlocks the next button
// as soon as a level is passed. Only its back button leaves it.
//
// A category may hold thousands of levels, so what the page makes does not grow with
// them: a page of buttons (its layer and its buttons) exists only while it is shown or
// next to the one shown. It is made as it comes near, when the page opens and as the
// player turns or drags, and dropped again once it is more than two pages away; the
// row of dots makes only the dots it shows. Which levels are open is the progress at the
// start and the passes since, so a page made later shows the same locks as one made at
// once.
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
    // built yet, and from then on keeps every page).
    const std::vector<DralLevelButton*>& getButtons();
    engine::TextLabel* getTitle() const { return m_title; }
    engine::TextLabel* getCounter() const { return m_counter; }
    // Index of the newest open level, -1 when every level is passed or none is open.
    int getNewest() const { return m_newest; }

private:
    // The layer of one page of buttons while it exists, and its buttons in slot order.
    struct BuiltPage {
        int page = 0;
        engine::Node* node = nullptr;           // owned by the tree (the page view's row)
        std::vector<DralLevelButton*> buttons;  // owned by the tree
    };

    int currentProgress() const;
    void addBackMenu(float& backHeight);
    void addTitle(float backHeight);
    GVPageView* buildPages(const std::vector<DralLevel*>& levels, const engine::Size& pageSize);
    void buildPage(int page);
    // Builds the pages the view's window shows, and one more on either side; drops the
    // pages further than two from them.
    void buildPagesInView();
    void showPage(int page);
    bool isOpen(int index) const;
    DralLevelButton* builtButton(int index) const;
    int newestOpen() const;
    int passedCount() const;
    void updateCounter();
    void markButton(int index);

    engine::Size m_visibleSize;
    QZPageIndicator* m_indicator = nullptr;  // child; null when the category is empty
    int m_catid = 0;
    int m_levelCount = 0;                        // levels of the category when the page was made
    int m_openAtStart = 0;                       // the progress then: levels below it are open
    std::vector<int> m_openedSince;              // levels opened by passes since (at or past m_openAtStart)
    std::vector<BuiltPage> m_built;              // the pages that exist now, a few at most
    bool m_keepAll = false;                      // every page built and kept (getButtons)
    std::vector<DralLevelButton*> m_allButtons;  // what getButtons hands out once m_keepAll
    GVPageView* m_pageView = nullptr;            // child; null when the category is empty
    engine::Size m_pageSize;
    engine::Size m_buttonSize;
    float m_margin = 0;                      // left edge of the grid in a page
    int m_newest = -1;                       // the newest open level's index (progress - 1), -1 when none
    engine::TextLabel* m_title = nullptr;    // child
    engine::TextLabel* m_counter = nullptr;  // child: "passed / levels"
};
