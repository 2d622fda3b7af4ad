#pragma once
// The calendar of the puzzle of the day: the current month with each day as a tile,
// ticked once passed, starred once passed without a hint, dimmed when missed, framed in
// gold when it is today and still open, locked when it lies ahead; the streak under the
// month's name. A tap on a day up to today plays it; a swipe to the right (or the arrow
// beside the name) shows the month before, to the left the month after, up to the
// current one. Coming back from a day's puzzle shows its new mark.
#include <vector>

#include "daily/DailyCalendar.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace engine {
class TextLabel;
class MenuItem;
}  // namespace engine
class DralLevelButton;

class DralCalendarPage : public engine::Layer {
public:
    static engine::Scene* scene();
    static DralCalendarPage* create();
    bool init() override;
    void onEnterStage() override;

    void onTouchesDown(const std::vector<engine::Touch*>& touches) override;
    void onTouchesUp(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancel(const std::vector<engine::Touch*>& touches) override;

    void back_toggled(engine::RefCounted* sender);
    void earlier_toggled(engine::RefCounted* sender);
    void later_toggled(engine::RefCounted* sender);

    // Shows that month when the calendar has it (see DailyCalendar::isShown).
    bool showMonth(int year, int month);
    int shownYear() const { return m_year; }
    int shownMonth() const { return m_month; }
    // The tile of a day of the shown month (1-based), or null.
    DralLevelButton* dayButton(int day) const;
    const std::vector<DailyCalendar::Day>& shownDays() const { return m_days; }
    engine::TextLabel* getTitle() const { return m_title; }
    engine::TextLabel* getStreakLabel() const { return m_streak; }

private:
    DralCalendarPage() = default;
    void addTopRow();
    void addWeekdays();
    void fillGrid();
    void addLegend();
    void playDay(const DailyDate& day);
    void updateArrows();

    engine::Size m_visibleSize;
    int m_year = 0, m_month = 0;
    std::vector<DailyCalendar::Day> m_days;
    std::vector<DralLevelButton*> m_buttons;  // children of m_grid, by day - 1
    engine::Node* m_grid = nullptr;           // child; rebuilt for each month
    engine::TextLabel* m_title = nullptr;
    engine::TextLabel* m_streak = nullptr;
    engine::MenuItem* m_earlier = nullptr;
    engine::MenuItem* m_later = nullptr;
    float m_gridTop = 0;  // y of the top of the first week
    float m_cell = 0;     // side of a day's cell
    engine::Vec2 m_touchStart;
    bool m_touching = false;
};
