// The puzzle of the day on screen, at 640x1136 and 720x1280: the main menu's gold button
// with the streak on its pill and the calendar button in the corner; today's puzzle on
// the game page, passed by a drag along the solver's stroke, with the streak on the
// pass panel and on the menu after; the calendar's month, its marks, swipes and arrows,
// and a future day that cannot be played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daily/DailyDate.h"
#include "daily/DailyLevel.h"
#include "daily/DailyRecord.h"
#include "daily/DralCalendarPage.h"
#include "daily/DralDailyBadge.h"
#include "engine/Theatre.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "game/DralDotView.h"
#include "game/DralGamePage.h"
#include "game/DralPassPage.h"
#include "rules/EulerSolver.h"
#include "select/DralLevelButton.h"
#include "select/DralMenuPage.h"
#include "support/HeadlessGame.h"

using namespace engine;

namespace {

DailyDate date(const std::string& text)
{
    DailyDate d;
    EXPECT_TRUE(DailyDate::parse(text, d)) << text;
    return d;
}

class DailyPagesTest : public HeadlessGame, public ::testing::WithParamInterface<int> {
protected:
    GameConfig config() const override
    {
        GameConfig c;
        c.atWidth(GetParam());
        c.loadLevels = false;
        return c;
    }
    void SetUp() override
    {
        HeadlessGame::SetUp();
        DailyDate::fixToday(date("2025-03-04"));
    }

    // Traces the game page's figure along the solver's stroke in one drag.
    void passThePage(DralGamePage* page)
    {
        const std::vector<int> stroke = EulerSolver::solve(page->getLevel()->figure());
        ASSERT_FALSE(stroke.empty());
        auto at = [&](int dot) { return windowPosition(page->getDotViews().at(dot)); };
        touchDown(at(stroke[0]).x, at(stroke[0]).y);
        for (size_t i = 1; i < stroke.size(); ++i) {
            const Vec2 a = at(stroke[i - 1]), b = at(stroke[i]);
            for (int s = 1; s <= 8; ++s)
                touchMove(a.x + (b.x - a.x) * s / 8, a.y + (b.y - a.y) * s / 8);
        }
        touchUp(at(stroke.back()).x, at(stroke.back()).y);
        advance(1.0f);
    }
};

INSTANTIATE_TEST_SUITE_P(Widths, DailyPagesTest, ::testing::Values(640, 720));

}  // namespace

TEST_P(DailyPagesTest, TheMenuLeadsToTodaysPuzzleAndTheStreakGrowsWithItsPass)
{
    runScene(DralMenuPage::scene());
    auto* badge = find<DralDailyBadge>();
    ASSERT_NE(badge, nullptr);
    const bool wide = GetParam() == 720;
    // Under the hard button, at 0.56 of the room below it (272.04 at 640, 306.7 at 720),
    // the width scale as the category buttons.
    ASSERT_NE(badge->getButton(), nullptr);
    EXPECT_EQ(badge->getButton()->dumpTexture(), "a/menu_page/mp_btn_daily.png");
    EXPECT_NEAR(badge->getButton()->getParent()->getPosition().x, wide ? 360 : 320, 0.01);
    EXPECT_NEAR(badge->getButton()->getParent()->getPosition().y, wide ? 171.75f : 152.34f, 0.02);
    EXPECT_NEAR(badge->getButton()->getScale(), wide ? 1.125f : 1.0f, 1e-4);
    // The calendar in the lower-right corner, across from the sound switch.
    ASSERT_NE(badge->getCalendarButton(), nullptr);
    EXPECT_EQ(windowPosition(badge->getCalendarButton()), wide ? Vec2(666, 1226) : Vec2(592, 1088));
    ASSERT_NE(badge->getStreakLabel(), nullptr);
    EXPECT_EQ(badge->getStreakLabel()->getText(), "连续 0 天");
    EXPECT_NEAR(badge->getStreakLabel()->getPosition().x, wide ? 486 : 432, 0.01);

    clearSpies();
    tapNode(badge->getButton());
    EXPECT_EQ(audioCount("playEffect", "a/music/btn.wav"), 1);
    advance(1.0f);
    DralGamePage* page = find<DralGamePage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getLevelLabel(), nullptr);
    EXPECT_EQ(page->getLevelLabel()->getText(), "每日一题 2025年3月4日");
    EXPECT_GT(page->getDotViews().size(), 3u);
    passThePage(page);
    DralPassPage* pass = find<DralPassPage>();
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(pass->getCompleteLabel(), nullptr);
    EXPECT_EQ(pass->getCompleteLabel()->getText(), "连续 1 天");
    EXPECT_EQ(pass->getMenu()->getChildren().size(), 2u) << "no next level";
    EXPECT_TRUE(DailyRecord::sharedRecord()->markOf(date("2025-03-04")).onTime);
    EXPECT_TRUE(DailyRecord::sharedRecord()->markOf(date("2025-03-04")).noHint);

    pass->main_page_toggled(nullptr);
    advance(1.0f);
    ASSERT_EQ(find<DralDailyBadge>(), badge);
    EXPECT_EQ(badge->getStreakLabel()->getText(), "连续 1 天");
    // The next day the streak still stands before its puzzle is played.
    DailyDate::fixToday(date("2025-03-05"));
    badge->refresh();
    EXPECT_EQ(badge->getStreakLabel()->getText(), "连续 1 天");
    DailyDate::fixToday(date("2025-03-06"));
    badge->refresh();
    EXPECT_EQ(badge->getStreakLabel()->getText(), "连续 0 天");
}

TEST_P(DailyPagesTest, TheCalendarShowsTheMonthAndPlaysEveryDayUpToToday)
{
    DailyRecord::sharedRecord()->recordPass(date("2025-03-02"), true, true, {});
    DailyRecord::sharedRecord()->recordPass(date("2025-03-03"), false, true, {});
    runScene(DralCalendarPage::scene());
    auto* page = find<DralCalendarPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownYear() * 100 + page->shownMonth(), 202503);
    EXPECT_EQ(page->getTitle()->getText(), "2025年3月");
    EXPECT_EQ(page->getStreakLabel()->getText(), "连续 2 天");
    ASSERT_EQ(page->shownDays().size(), 31u);
    // Weeks from Monday: the 1st is a Saturday, in the sixth column of the first week.
    const float cell = GetParam() == 720 ? 96 : 85;
    const float left = (float(GetParam()) - 7 * cell) / 2;
    EXPECT_NEAR(page->dayButton(1)->getPosition().x, left + 5.5f * cell, 0.01);
    EXPECT_NEAR(page->dayButton(3)->getPosition().x, left + 0.5f * cell, 0.01);
    EXPECT_NEAR(page->dayButton(1)->getPosition().y - page->dayButton(3)->getPosition().y, cell, 0.01);
    EXPECT_NEAR(page->dayButton(31)->getPosition().x, left + 0.5f * cell, 0.01);
    const auto picture = [&](int day) { return page->dayButton(day)->getPicture()->getTexture()->getPath(); };
    EXPECT_EQ(picture(4), "a/level_page/level_btn_unlocked.png");
    EXPECT_EQ(picture(5), "a/level_page/level_btn_locked.png");
    EXPECT_EQ(page->dayButton(1)->getPicture()->getColor(), Rgb(120, 100, 118)) << "missed: dimmed";
    EXPECT_EQ(page->dayButton(2)->getPicture()->getColor(), Rgb(255, 255, 255));

    // A future day does nothing; an earlier one opens its puzzle.
    tapNode(page->dayButton(5)->getNumber());
    advance(1.0f);
    EXPECT_EQ(find<DralGamePage>(), nullptr);
    tapNode(page->dayButton(1)->getNumber());
    advance(1.0f);
    DralGamePage* game = find<DralGamePage>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevelLabel()->getText(), "每日一题 2025年3月1日");
    passThePage(game);
    ASSERT_NE(find<DralPassPage>(), nullptr);
    EXPECT_EQ(find<DralPassPage>()->getCompleteLabel()->getText(), "已记入日历");
    find<DralPassPage>()->main_page_toggled(nullptr);
    advance(1.0f);
    ASSERT_EQ(find<DralCalendarPage>(), page);
    EXPECT_EQ(page->shownDays()[0].state, DailyCalendar::State::PassedNoHint) << "marked when back";
    EXPECT_EQ(page->getStreakLabel()->getText(), "连续 2 天") << "a late pass mends no streak";

    // A swipe to the right shows February, to the left March again, and no further.
    const float y = float(height()) * 0.8f;
    drag(100, y, 100 + cell * 2, y, 8);
    EXPECT_EQ(page->shownYear() * 100 + page->shownMonth(), 202502);
    EXPECT_EQ(page->getTitle()->getText(), "2025年2月");
    EXPECT_EQ(page->shownDays().size(), 28u);
    drag(100 + cell * 2, y, 100, y, 8);
    drag(100 + cell * 2, y, 100, y, 8);
    EXPECT_EQ(page->shownYear() * 100 + page->shownMonth(), 202503);
    page->earlier_toggled(nullptr);
    page->earlier_toggled(nullptr);
    page->earlier_toggled(nullptr);
    EXPECT_EQ(page->shownYear() * 100 + page->shownMonth(), 202412);
    EXPECT_FALSE(page->showMonth(2025, 4));
}

TEST_P(DailyPagesTest, AFutureDayIsNeverPlayable)
{
    EXPECT_EQ(DailyLevel::create(date("2025-03-05")), nullptr);
    EXPECT_TRUE(logContains("2025-03-05 is after today (2025-03-04); not playable yet"));
    EXPECT_NE(DailyLevel::create(date("2025-03-04")), nullptr);
    EXPECT_EQ(DailyLevel::streakText(1), "连续 1 天");
}
