#pragma once
// The levels of one category as numbered buttons, twenty to a page (four columns,
// five rows, filled row by row from the top left) on a paged view with a row of dots
// under it. Buttons below the category's progress are open; a tap on an open one
// pushes the game page, a tap on a locked one shows a tip. The page stays alive
// under the game page and, as the level manager's observer, unlocks the next button
// as soon as a level is passed. Only its back button leaves it.
#include <vector>

#include "data/LevelManager.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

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

    void back_toggled(engine::Ref* sender);
    void onOptionButtonSelected(DralLevelButton* button);
    void onPageViewChanged(GVPageView* view);
    void levelPassed(DralLevel* level, int catid, int index) override;

    const std::vector<DralLevelButton*>& getButtons() const { return m_buttons; }

private:
    int currentProgress() const;
    void addBackMenu(float& backHeight);
    void addTitle(float backHeight);
    GVPageView* buildPages(const std::vector<DralLevel*>& levels, const engine::Size& pageSize, float buttonWidth,
                           float buttonHeight);

    engine::Size m_visibleSize;
    QZPageIndicator* m_indicator = nullptr;  // child; null when the category is empty
    int m_catid = 0;
    std::vector<DralLevelButton*> m_buttons;  // owned by the tree; index = level index
};
