/*
 * Shows one month of daily puzzles as a grid of level tiles and opens a day's puzzle when its tile
 * is pressed. init() lays the page out downwards: the top row sets the cell size and a first grid
 * top, the weekday names lower that top, and the tiles and the legend are placed from both, so the
 * order of these calls matters. The arrows and sideways swipes both go through showMonth(), which
 * refuses a month the calendar does not show and otherwise rebuilds the grid. The grid is also
 * rebuilt whenever the page enters the stage.
 */
#include "daily/DralCalendarPage.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "daily/DailyLevel.h"
#include "daily/DailyRecord.h"
#include "engine/Actions.h"
#include "engine/Theatre.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"
#include "engine/TouchRouter.h"
#include "engine/Transition.h"
#include "engine/platform/Log.h"
#include "layout/DralLayout.h"
#include "layout/PageButtons.h"
#include "select/DralLevelButton.h"
#include "services/DralLanguage.h"
#include "services/DralMusic.h"

using namespace engine;

namespace {

const char* const kFont = "Arial";
const Rgb kTitleColor(216, 15, 162);
const Rgb kStreakColor(253, 227, 243);
const Rgb kWeekdayColor(245, 83, 196);
// Shared by the missed days in the grid and their sample in the legend, so the two look alike.
const Rgb kMissedTint(120, 100, 118);
constexpr float kTitleFontSize = 48;
constexpr float kStreakFontSize = 30;
constexpr float kWeekdayFontSize = 26;
constexpr float kArrowFontSize = 56;
constexpr float kLegendFontSize = 24;
constexpr float kTileSide = 136;  // the level tile's picture
constexpr float kFadeSeconds = 0.6f;
// A finger that moves this far sideways (of the cell's side) and more than it moves up
// or down turns the month.
constexpr float kSwipeShare = 0.8f;

// Expects a month from 1 to 12; the English names are indexed from 0.
std::string monthName(int year, int month)
{
    static const char* const kEnglish[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    char text[48];
    if (dralIsChinese())
        std::snprintf(text, sizeof text, "%d年%d月", year, month);
    else
        std::snprintf(text, sizeof text, "%s %d", kEnglish[(month - 1) % 12], year);
    return text;
}

}  // namespace

Scene* DralCalendarPage::scene()
{
    Scene* scene = Scene::create();
    // If the page cannot be made, the caller still gets a scene, only an empty one.
    if (DralCalendarPage* page = create())
        scene->addChild(page);
    return scene;
}

DralCalendarPage* DralCalendarPage::create()
{
    auto* page = new DralCalendarPage();
    return adoptOrDelete(page, page->init());
}

bool DralCalendarPage::init()
{
    if (!Layer::init())
        return false;
    setTakesTouches(true);
    m_visibleSize = Theatre::shared()->getSurfaceSize();
    const DailyDate today = DailyDate::today();
    m_year = today.year;
    m_month = today.month;
    addTopRow();
    addWeekdays();
    fillGrid();
    addLegend();
    return true;
}

// Under the six weeks: what the marks mean, and that other months are a swipe away.
void DralCalendarPage::addLegend()
{
    const float k = dralWidthScale();
    const float W = m_visibleSize.width;
    const bool zh = dralIsChinese();
    // Room is kept for six weeks whatever the month, since 6 blanks and 31 days take 37 cells. The
    // legend therefore stays put when the month changes.
    const float y = m_gridTop - 6 * m_cell - 0.03f * m_visibleSize.height;
    struct Entry {
        const char* mark;  // a badge of the level tiles, or null for a dimmed tile
        const char* text;
    } entries[] = {
        {"a/level_page/level_mark_passed.png", zh ? "已完成" : "passed"},
        {"a/level_page/level_mark_nohint.png", zh ? "未用提示" : "no hint"},
        {nullptr, zh ? "错过" : "missed"},
    };
    const float side = 30 * k;
    for (int i = 0; i < 3; ++i) {
        // The centres of three equal columns: 1/6, 1/2 and 5/6 of the width.
        const float x = W * (float(i) + 0.5f) / 3;
        Sprite* mark = Sprite::create(entries[i].mark ? entries[i].mark : "a/level_page/level_btn_unlocked.png");
        TextLabel* label = TextLabel::create(entries[i].text, kFont, kLegendFontSize * k);
        // An entry lacking its picture or text is left out; the others keep their columns.
        if (!mark || !label)
            continue;
        mark->setScale(side / mark->getSize().width);
        if (!entries[i].mark)
            mark->setColor(kMissedTint);
        label->setColor(kStreakColor);
        // Mark, gap and text are centred on x as one block. At k = 1 with a text 62 wide the block
        // is 100: the mark's centre is at x - 35 and the text's at x + 19.
        const float width = side + 8 * k + label->getSize().width;
        mark->setPosition(x - width / 2 + side / 2, y);
        label->setPosition(x - width / 2 + side + 8 * k + label->getSize().width / 2, y);
        addChild(mark);
        addChild(label);
    }
    TextLabel* swipe =
        TextLabel::create(zh ? "左右滑动，查看其他月份" : "Swipe for other months", kFont, kLegendFontSize * k);
    if (swipe) {
        swipe->setColor(kWeekdayColor);
        swipe->setPosition(W / 2, y - 0.05f * m_visibleSize.height);
        addChild(swipe);
    }
}

// Back on the left; the month's name between its arrows; the streak under it.
void DralCalendarPage::addTopRow()
{
    const float k = dralWidthScale();
    const float W = m_visibleSize.width, H = m_visibleSize.height;
    ImageItem* back = pageImageButton(
        "calendar page", "a/level_page/level_btn_back.png", "a/level_page/level_btn_back_p.png",
        [this](RefCounted* s) { back_toggled(s); }, k);
    const Size b = pageScaledSize(back, k);
    placeInMenu(this, back, b.width / 2, H - b.height / 2);
    // Without a measurable back button a height of 96 is assumed, so the title still starts below
    // the top edge.
    const float rowHeight = b.height > 0 ? b.height : 96 * k;

    m_title = TextLabel::create(monthName(m_year, m_month), kFont, kTitleFontSize * k);
    // y runs down the page: each label takes half its height before it is placed and half after,
    // leaving y at its lower edge.
    float y = H - rowHeight - 0.02f * H;
    if (m_title) {
        m_title->setColor(kTitleColor);
        y -= m_title->getSize().height / 2;
        m_title->setPosition(W / 2, y);
        addChild(m_title);
        y -= m_title->getSize().height / 2;
    }
    // The arrows stand at the grid's outer columns, level with the name.
    const float titleY = m_title ? m_title->getPosition().y : y;
    // Gives null when the label cannot be made, so m_earlier and m_later are checked before use.
    auto arrow = [&](const char* text, const MenuCallback& callback, float x) -> MenuItem* {
        TextLabel* label = TextLabel::create(text, kFont, kArrowFontSize * k);
        if (!label)
            return nullptr;
        label->setColor(kTitleColor);
        LabelItem* item = LabelItem::create(label, callback);
        placeInMenu(this, item, x, titleY);
        return item;
    };
    // Rounded down to a whole number, with the remainder going to the margins. A width of 750
    // gives cells of 100, a left margin of 25 and arrows at 75 and 675.
    m_cell = std::floor(W * 0.94f / 7);
    const float left = (W - 7 * m_cell) / 2;
    m_earlier = arrow(
        "<", [this](RefCounted* s) { earlier_toggled(s); }, left + m_cell / 2);
    m_later = arrow(
        ">", [this](RefCounted* s) { later_toggled(s); }, left + 6.5f * m_cell);

    // The blank text only reserves the line's place; fillGrid() puts the streak in.
    m_streak = TextLabel::create(" ", kFont, kStreakFontSize * k);
    if (m_streak) {
        m_streak->setColor(kStreakColor);
        y -= 0.01f * H + m_streak->getSize().height / 2;
        m_streak->setPosition(W / 2, y);
        addChild(m_streak);
        y -= m_streak->getSize().height / 2;
    }
    m_gridTop = y - 0.03f * H;
}

void DralCalendarPage::addWeekdays()
{
    static const char* const kZh[7] = {"一", "二", "三", "四", "五", "六", "日"};
    static const char* const kEn[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const float k = dralWidthScale();
    const float left = (m_visibleSize.width - 7 * m_cell) / 2;
    // Stays 0 if no label can be made, and the grid then moves down by the small gap alone.
    float height = 0;
    for (int i = 0; i < 7; ++i) {
        TextLabel* label = TextLabel::create(dralIsChinese() ? kZh[i] : kEn[i], kFont, kWeekdayFontSize * k);
        if (!label)
            continue;
        label->setColor(kWeekdayColor);
        height = label->getSize().height;
        label->setPosition(left + (float(i) + 0.5f) * m_cell, m_gridTop - height / 2);
        addChild(label);
    }
    // From here on m_gridTop is the upper edge of the first week. A second call would push the
    // grid down again, so this runs once, before fillGrid().
    m_gridTop -= height + 0.01f * m_visibleSize.height;
}

// Builds the shown month anew from the record and refreshes the title, the streak and the arrows
// with it. The old tiles leave with their parent node, so m_buttons is cleared before the new ones
// are added.
void DralCalendarPage::fillGrid()
{
    if (m_grid)
        m_grid->removeFromParent();
    m_grid = Node::create();
    addChild(m_grid);
    m_buttons.clear();
    // Asked for at each rebuild, so a page left open past midnight shows the new day the next time
    // the grid is filled.
    const DailyDate today = DailyDate::today();
    DailyRecord* record = DailyRecord::sharedRecord();
    m_days = DailyCalendar::month(m_year, m_month, today, *record);
    if (m_title)
        m_title->setText(monthName(m_year, m_month));
    if (m_streak)
        m_streak->setText(DailyLevel::streakText(record->streak(today)));

    // The same margin as in addWeekdays(), which keeps the tiles under their weekday names. The
    // scale below divides the wanted width by the tile's drawn width: a cell of 100 at an area
    // scale of 1 gives 92 / 136, about 0.68.
    const float left = (m_visibleSize.width - 7 * m_cell) / 2;
    // The tile fills most of its cell; the level tile is drawn at the area scale.
    const float scale = m_cell * 0.92f / (kTileSide * AREA_SCALE());
    const int blanks = DailyCalendar::leadingBlanks(m_year, m_month);
    for (const DailyCalendar::Day& day : m_days) {
        const bool locked = !day.playable;
        DralLevelButton* button = DralLevelButton::create(
            locked ? "a/level_page/level_btn_locked.png" : "a/level_page/level_btn_unlocked.png",
            locked ? "a/level_page/level_btn_locked_p.png" : "a/level_page/level_btn_unlocked_p.png",
            std::to_string(day.date.day));
        // The tile's place counted from the first cell of the grid. With 2 blanks the 15th is at
        // 16, which is the third week and the Wednesday column.
        const int at = blanks + day.date.day - 1;
        const int week = at / 7, weekday = at % 7;
        button->setScale(scale);
        button->setPosition(left + (float(weekday) + 0.5f) * m_cell, m_gridTop - (float(week) + 0.5f) * m_cell);
        button->setState(locked ? kTextButtonStateLocked : kTextButtonStateUnlocked);
        // A pass without a hint sets both marks, as it is also a pass.
        button->setMarks(day.state == DailyCalendar::State::Passed || day.state == DailyCalendar::State::PassedNoHint,
                         day.state == DailyCalendar::State::PassedNoHint);
        button->setNewest(day.state == DailyCalendar::State::Today);
        if (day.state == DailyCalendar::State::Missed && button->getPicture())
            button->getPicture()->setColor(kMissedTint);
        // The callback holds its own copy of the date, because `day` refers into m_days, which the
        // next fillGrid() replaces.
        const DailyDate date = day.date;
        if (!locked)
            button->setTarget(this, [this, date](DralLevelButton*) { playDay(date); });
        m_grid->addChild(button);
        // dayButton() finds a tile by its day number, so the tiles must be added in day order from
        // the 1st, without gaps.
        m_buttons.push_back(button);
    }
    updateArrows();
}

void DralCalendarPage::updateArrows()
{
    // Steps copies, so looking at the neighbouring months leaves the shown one alone. An arrow is
    // hidden when its month may not be shown.
    int year = m_year, month = m_month;
    DailyCalendar::step(year, month, 1);
    if (m_later)
        m_later->setVisible(DailyCalendar::isShown(year, month, DailyDate::today()));
    year = m_year;
    month = m_month;
    DailyCalendar::step(year, month, -1);
    if (m_earlier)
        m_earlier->setVisible(DailyCalendar::isShown(year, month, DailyDate::today()));
}

bool DralCalendarPage::showMonth(int year, int month)
{
    // A refused month changes nothing on the page; the result tells the swipe handler whether to
    // play its sound.
    if (!DailyCalendar::isShown(year, month, DailyDate::today()))
        return false;
    m_year = year;
    m_month = month;
    fillGrid();
    return true;
}

DralLevelButton* DralCalendarPage::dayButton(int day) const
{
    // Days count from 1 and the tiles from 0; a day outside the month gives null.
    return day >= 1 && size_t(day) <= m_buttons.size() ? m_buttons[size_t(day - 1)] : nullptr;
}

// This also runs on the first entry, when init() has already filled the grid, and then simply
// fills it again.
void DralCalendarPage::onEnterStage()
{
    Layer::onEnterStage();
    // Back from a day's puzzle: its mark, and the streak, as they are now.
    if (m_grid)
        fillGrid();
}

void DralCalendarPage::playDay(const DailyDate& day)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    Scene* scene = DailyLevel::scene(day);
    // A day that gives no scene leaves the player on the calendar, with only the button sound
    // played.
    if (scene)
        Theatre::shared()->pushScene(FadeTransition::create(kFadeSeconds, scene, Rgb(0, 0, 0)));
}

void DralCalendarPage::onTouchesDown(const std::vector<Touch*>& touches)
{
    if (touches.empty())
        return;
    // Only the first touch of the list is followed; its start is compared with where the finger
    // lifts.
    m_touching = true;
    m_touchStart = touches.front()->getLocation();
}

void DralCalendarPage::onTouchesUp(const std::vector<Touch*>& touches)
{
    if (!m_touching || touches.empty())
        return;
    // Cleared before the distance is judged, so a short move ends the gesture too and a second
    // finger lifting later is ignored.
    m_touching = false;
    const Vec2 move = touches.front()->getLocation() - m_touchStart;
    // With a cell of 100 the finger must travel at least 80 sideways: (-90, 20) turns to the next
    // month, while (90, 95) is mostly upright and does nothing.
    if (std::fabs(move.x) < m_cell * kSwipeShare || std::fabs(move.x) < std::fabs(move.y))
        return;
    int year = m_year, month = m_month;
    // The finger pulls the month before in from the left.
    DailyCalendar::step(year, month, move.x > 0 ? -1 : 1);
    // The sound plays only if the month really turned, whereas the arrows play it on every press.
    if (showMonth(year, month))
        DralMusic::sharedMusic()->playPressButtonMusic();
}

void DralCalendarPage::onTouchesCancel(const std::vector<Touch*>&)
{
    // The finger lifting after a cancelled touch must not turn the month.
    m_touching = false;
}

void DralCalendarPage::back_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    Theatre::shared()->popScene();
}

void DralCalendarPage::earlier_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    int year = m_year, month = m_month;
    DailyCalendar::step(year, month, -1);
    // The result can be ignored: updateArrows() hides this arrow when there is no earlier month to
    // show, and showMonth() checks once more.
    showMonth(year, month);
}

void DralCalendarPage::later_toggled(RefCounted*)
{
    DralMusic::sharedMusic()->playPressButtonMusic();
    int year = m_year, month = m_month;
    DailyCalendar::step(year, month, 1);
    showMonth(year, month);
}
