#pragma once
// The main menu's way into the puzzle of the day: a gold button in the menu's candy
// style ("每日一题" / "Daily") with the streak written on its pill ("连续 3 天" /
// "3 days"), which opens today's puzzle, and a round calendar button in the lower-right
// corner, across from the sound switch, which opens the calendar.
#include "engine/Layer.h"

namespace engine {
class ImageItem;
class TextLabel;
}  // namespace engine

class DralDailyBadge : public engine::Layer {
public:
    // The button centred at (x, y) of the page, scaled by the page's width scale.
    static DralDailyBadge* create(float x, float y);
    bool init() override;
    void onEnterStage() override;

    void daily_toggled(engine::RefCounted* sender);
    void calendar_toggled(engine::RefCounted* sender);
    // Writes the streak as it stands today.
    void refresh();

    engine::ImageItem* getButton() const { return m_button; }
    engine::ImageItem* getCalendarButton() const { return m_calendar; }
    engine::TextLabel* getStreakLabel() const { return m_streak; }
    // The button's height as drawn on a page of this width, for the page's layout.
    static float scaledHeight();

private:
    DralDailyBadge(float x, float y) : m_x(x), m_y(y) {}

    float m_x, m_y;
    engine::ImageItem* m_button = nullptr;    // child menu's item; null if its image is missing
    engine::ImageItem* m_calendar = nullptr;  // likewise
    engine::TextLabel* m_streak = nullptr;    // child
};
