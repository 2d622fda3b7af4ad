#pragma once
// The puzzle of one day on the game page: the day's figure as a level record of its own
// (no category, no row of the level tables), its label under the figure, and its pass
// recorded as the day's (DailyRecord), with a note for hosts that keep one first. A
// pass counts for the streak when the puzzle is passed on its own day: opened as
// today's, or passed while it is today.
#include <string>
#include <vector>

#include "daily/DailyDate.h"
#include "data/DralLevel.h"
#include "game/DralPlayedLevel.h"

namespace engine {
class Scene;
}

class DailyLevel : public DralPlayedLevel {
public:
    // Null, with a log line, for a day after today: a future day is never playable.
    static DailyLevel* create(const DailyDate& day);
    // The game page of the day's puzzle, or null (see create).
    static engine::Scene* scene(const DailyDate& day);
    ~DailyLevel() override;

    DralLevel* level() override { return &m_level; }
    std::string label() const override;
    void keepNote(const std::vector<int>& answer, bool withoutHint, engine::DataSync::NoteKept kept) override;
    bool recordPass(const std::vector<int>& answer, bool withoutHint) override;
    std::string passLine() const override;

    const DailyDate& day() const { return m_day; }
    // "连续 3 天" / "3 days": the streak as the menu and the calendar say it.
    static std::string streakText(int days);

private:
    DailyDate m_day;
    bool m_openedOnItsDay = false;
    bool m_passed = false;
    bool m_passedOnTime = false;
    bool passesOnTime() const;
    DralLevel m_level;  // its dots and lines are its own, freed with it
};
