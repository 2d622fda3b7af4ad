/*
 * Wraps the generated puzzle of a day as a level the game page can play. create makes the puzzle
 * and copies its figure into m_level, and scene puts the page over it. After a win, recordPass
 * writes to the player's record and remembers whether the pass was on time, which passLine then
 * uses to choose its text. Call passLine after recordPass, or it gives the streak as it stands.
 */
#include "daily/DailyLevel.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "daily/DailyNote.h"
#include "daily/DailyPuzzle.h"
#include "daily/DailyRecord.h"
#include "engine/Scene.h"
#include "engine/platform/Log.h"
#include "game/DralGamePage.h"
#include "services/DralLanguage.h"

DailyLevel* DailyLevel::create(const DailyDate& day)
{
    const DailyDate today = DailyDate::today();
    // Refused before anything is made, so a day to come gives null and no puzzle is generated for
    // it.
    if (today < day) {
        engine::log("daily puzzle: %s is after today (%s); not playable yet", day.text().c_str(), today.text().c_str());
        return nullptr;
    }
    auto* level = new DailyLevel();
    level->m_day = day;
    // Noted at opening, so a puzzle begun before midnight and finished after it still counts for
    // its day.
    level->m_openedOnItsDay = day == today;
    const DailyPuzzle::Made made = DailyPuzzle::make(day);
    // No row of the level tables: an id no pack or editor level has.
    level->m_level.level_id = -day.key();
    DralLevelText::Figure figure;
    figure.hasDots = figure.hasLines = figure.hasMaxDot = figure.hasMaxLine = true;
    for (const FigureDot& d : made.figure.dots) {
        figure.dots.push_back({d.id, int(d.x), int(d.y)});
        // One past the highest id rather than the number of dots: ids 0, 1 and 4 need at least 5.
        figure.maxDot = std::max(figure.maxDot, d.id + 1);
    }
    for (const FigureLine& l : made.figure.lines) {
        figure.lines.push_back({l.id, l.d1, l.d2, l.oneWay, l.twice});
        figure.maxLine = std::max(figure.maxLine, l.id + 1);
    }
    level->m_level.updateLevelData(figure);
    // The score is held in millionths: 2350000 is logged as 2.35.
    engine::log("daily puzzle %s: %d dots, %d lines, difficulty %.2f", day.text().c_str(), int(made.figure.dots.size()),
                int(made.figure.lines.size()), double(made.score) / 1e6);
    level->releaseLater();
    return level;
}

engine::Scene* DailyLevel::scene(const DailyDate& day)
{
    DailyLevel* level = create(day);
    // Passes on the null of a refused day, so callers must check the scene.
    return level ? DralGamePage::scene(level) : nullptr;
}

DailyLevel::~DailyLevel()
{
    m_level.deleteFigure();
}

std::string DailyLevel::label() const
{
    char text[64];
    // Chinese characters take three bytes each in UTF-8; the longest date of a four-digit year
    // still fits in the 64 bytes.
    if (dralIsChinese())
        std::snprintf(text, sizeof text, "每日一题 %d年%d月%d日", m_day.year, m_day.month, m_day.day);
    else
        std::snprintf(text, sizeof text, "DAILY %s", m_day.text().c_str());
    return text;
}

bool DailyLevel::passesOnTime() const
{
    // The second test covers a puzzle opened on another date when the clock now reads its day.
    return m_openedOnItsDay || m_day == DailyDate::today();
}

void DailyLevel::keepNote(const std::vector<int>& answer, bool withoutHint, engine::DataSync::NoteKept kept)
{
    DailyNote::keep(m_day, withoutHint, passesOnTime(), answer, std::move(kept));
}

bool DailyLevel::recordPass(const std::vector<int>& answer, bool withoutHint)
{
    // Asked once, so the record and m_passedOnTime agree even if midnight falls in between.
    const bool onTime = passesOnTime();
    m_passed = true;
    m_passedOnTime = onTime;
    return DailyRecord::sharedRecord()->recordPass(m_day, withoutHint, onTime, answer);
}

std::string DailyLevel::passLine() const
{
    const int streak = DailyRecord::sharedRecord()->streak(DailyDate::today());
    // A late pass gets a plain confirmation instead of the streak.
    if (m_passed && !m_passedOnTime)
        return dralIsChinese() ? "已记入日历" : "Marked on the calendar";
    return streakText(streak);
}

std::string DailyLevel::streakText(int days)
{
    char text[48];
    if (dralIsChinese())
        std::snprintf(text, sizeof text, "连续 %d 天", days);
    else
        std::snprintf(text, sizeof text, days == 1 ? "%d day" : "%d days", days);
    return text;
}
