// The puzzle of the day: every date gives the figure the table says (the same table the
// browser build is checked against), and every day of two years gives a figure that
// plays by the pack's rules, within the hard levels' size, with room for a finger on
// every line, no copy of a shipped level, whose difficulty by the measure lies in its
// weekday's band, the bands rising from Monday to Sunday.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "daily/DailyDate.h"
#include "daily/DailyPuzzle.h"
#include "generate/DifficultyMeasure.h"
#include "generate/LevelGenerator.h"
#include "generate/LineRoom.h"
#include "rules/EulerSolver.h"
#include "rules/LevelLimits.h"
#include "support/HeadlessGame.h"

namespace {

class DailyPuzzleTest : public HeadlessGame {
protected:
    GameConfig config() const override
    {
        GameConfig c;
        c.loadLevels = false;  // the puzzle reads the packaged pack itself
        return c;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

DailyDate date(const std::string& text)
{
    DailyDate d;
    EXPECT_TRUE(DailyDate::parse(text, d)) << text;
    return d;
}

}  // namespace

TEST_F(DailyPuzzleTest, EveryDateOfTheTableGivesItsFigure)
{
    std::ifstream table(ONESTROKE_SOURCE_DIR "/tests/daily/daily_figures.txt");
    ASSERT_TRUE(table) << "no table of dates";
    std::string line;
    int dates = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string day, hash;
        words >> day >> hash;
        const DailyPuzzle::Made made = DailyPuzzle::make(date(day));
        EXPECT_EQ(DailyPuzzle::hashOf(DailyPuzzle::canonicalText(made.figure)), hash)
            << day << ": the puzzle players of that day had has changed; its figure now:\n"
            << DailyPuzzle::canonicalText(made.figure);
        ++dates;
    }
    EXPECT_GE(dates, 19);
}

TEST_F(DailyPuzzleTest, TheCanonicalTextNamesEveryDotAndLineInIdOrder)
{
    LevelFigure f;
    f.dots = {{0, 100, 200}, {1, 300, 200}, {2, 200, 400}};
    f.lines = {{0, 0, 1}, {1, 1, 2, true}, {2, 2, 0}};
    EXPECT_EQ(DailyPuzzle::canonicalText(f),
              "dot 0 100 200\ndot 1 300 200\ndot 2 200 400\n"
              "line 0 0 1\nline 1 1 2 oneway\nline 2 2 0\n");
    EXPECT_EQ(DailyPuzzle::hashOf(""), "cbf29ce484222325");
    EXPECT_EQ(DailyPuzzle::hashOf("a"), "af63dc4c8601ec8c");
}

TEST_F(DailyPuzzleTest, EveryDayOfTwoYearsIsAPlayablePuzzleInItsWeekdaysBand)
{
    ASSERT_EQ(DailyPuzzle::shippedFigures().size(), 450u) << "the packaged pack was not read";
    std::vector<double> byWeekday[7], byWeekdayByThePacksMeasure[7];
    const DailyDate first = date("2025-01-01");
    for (int i = 0; i < 730; ++i) {
        const DailyDate day = first.plusDays(i);
        const DailyPuzzle::Made made = DailyPuzzle::make(day);
        const LevelFigure& f = made.figure;
        SCOPED_TRACE(day.text());
        ASSERT_TRUE(made.inBand);
        ASSERT_FALSE(EulerSolver::solve(f).empty());
        ASSERT_TRUE(LevelGenerator::playable(f));
        ASSERT_LE(f.dots.size(), 40u);
        ASSERT_LE(f.lines.size(), 70u);
        ASSERT_LE(int(f.dots.size()), kDralMaxLevelDots);
        ASSERT_GE(LineRoom::least(f), LineRoom::kLeast);
        ASSERT_FALSE(DailyPuzzle::copiesAShippedLevel(f));
        // The measure as the day takes it lies in the weekday's band.
        const double score = DifficultyMeasure::measure(f, DailyPuzzle::kWalks).score;
        const int w = day.weekday();
        ASSERT_GE(score, double(DailyPuzzle::bandLow(w)) / 1e6 - 1e-5);
        ASSERT_LT(score, double(DailyPuzzle::bandHigh(w)) / 1e6 + 1e-5);
        byWeekday[w].push_back(score);
        // The pack's own measure, with its more strokes, says much the same.
        byWeekdayByThePacksMeasure[w].push_back(DifficultyMeasure::measure(f).score);
    }
    // Gentle on Monday, harder every day, hardest on Sunday: each weekday's easiest day is
    // harder than the weekday before's hardest; from normal's start (2) to well into hard.
    // By the pack's measure each weekday's middle day is harder than the one's before.
    for (int w = 1; w < 7; ++w) {
        EXPECT_GT(*std::min_element(byWeekday[w].begin(), byWeekday[w].end()),
                  *std::max_element(byWeekday[w - 1].begin(), byWeekday[w - 1].end()))
            << "weekday " << w;
        EXPECT_GT(median(byWeekdayByThePacksMeasure[w]), median(byWeekdayByThePacksMeasure[w - 1]) + 1)
            << "weekday " << w;
    }
    EXPECT_EQ(DailyPuzzle::bandLow(0), 2000000);
    EXPECT_EQ(DailyPuzzle::bandHigh(6), 15000000);
}
