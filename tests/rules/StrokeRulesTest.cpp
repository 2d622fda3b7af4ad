// The shared measures and the one-stroke rules as the game page and the tools use
// them: where a level point lands on the two usual screen widths and on narrower
// ones, that the pack's safe rectangle keeps every hit box on the area picture from
// 320 to 720 wide, and the rules' undo and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rules/DralGeometry.h"
#include "rules/LevelRules.h"
#include "rules/StrokeRules.h"

TEST(DralGeometryTest, LevelPointsLandWhereTheViewsPutThem)
{
    EXPECT_FLOAT_EQ(dralAreaScaleAt(640), 1.0f);
    EXPECT_FLOAT_EQ(dralAreaScaleAt(720), 1.09f);
    EXPECT_FLOAT_EQ(dralAreaXAt(100, 640), 100.0f);
    EXPECT_NEAR(dralAreaXAt(100, 720), 114.04f, 0.001f);
    EXPECT_NEAR(dralAreaYAt(100, 720), 109.0f, 0.001f);
}

// Below 640 the damped scale would leave the figure wider than the screen; there it
// follows the width, so the 640 layout shrinks as a whole and nothing shifts.
TEST(DralGeometryTest, BelowTheDesignWidthTheFigureShrinksWithTheScreen)
{
    EXPECT_FLOAT_EQ(dralAreaScaleAt(320), 0.5f);
    EXPECT_FLOAT_EQ(dralAreaScaleAt(390), 0.609375f);
    EXPECT_FLOAT_EQ(dralAreaScaleAt(639), 0.9984375f);
    EXPECT_FLOAT_EQ(dralAreaXAt(558, 320), 279.0f);
    EXPECT_FLOAT_EQ(dralAreaXAt(558, 390), 340.03125f);
    EXPECT_FLOAT_EQ(dralAreaYAt(538, 320), 269.0f);
    // From 640 up the damped scale stands.
    EXPECT_FLOAT_EQ(dralAreaScaleAt(1080), 1.495f);
    EXPECT_FLOAT_EQ(dralAreaScaleAt(2160), 2.71f);
}

TEST(DralGeometryTest, TheSafeRectangleKeepsEveryHitBoxOnThePicture)
{
    const PlayArea area;
    for (float w : {320.0f, 390.0f, 640.0f, 720.0f}) {
        const float s = dralAreaScaleAt(w);
        const float half = area.dotSize * s / 2;
        const float left = w / 2 - area.pictureWidth * s / 2, right = w / 2 + area.pictureWidth * s / 2;
        const float top = area.pictureHeight * s;
        EXPECT_GE(dralAreaXAt(area.minX, w) - half, left) << "width " << w;
        EXPECT_LE(dralAreaXAt(area.maxX, w) + half, right) << "width " << w;
        EXPECT_GE(dralAreaYAt(area.minY, w) - half, 0.0f) << "width " << w;
        EXPECT_LE(dralAreaYAt(area.maxY, w) + half, top) << "width " << w;
    }
}

namespace {

LevelFigure triangle()
{
    LevelFigure f;
    f.dots = {{0, 100, 100}, {1, 300, 100}, {2, 200, 300}};
    f.lines = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}};
    return f;
}

}  // namespace

TEST(StrokeRulesTest, StepsSayWhatATouchDid)
{
    StrokeRules rules(triangle(), 64, 40);
    EXPECT_EQ(rules.touch(100, 121), StrokeRules::Step::None);  // above the 40-high box
    EXPECT_EQ(rules.touch(132, 120), StrokeRules::Step::Started);
    EXPECT_EQ(rules.touch(100, 100), StrokeRules::Step::None);  // the last dot again
    EXPECT_EQ(rules.touch(300, 100), StrokeRules::Step::Extended);
    EXPECT_EQ(rules.touch(100, 100), StrokeRules::Step::None);  // 0-1 is traced
    EXPECT_EQ(rules.addedLines(), (std::vector<int>{0}));
}

TEST(StrokeRulesTest, UndoTakesBackOneStepAndResetAll)
{
    StrokeRules rules(triangle(), 64, 64);
    rules.touch(100, 100);
    rules.touch(300, 100);
    rules.touch(200, 300);
    rules.undo();
    EXPECT_EQ(rules.touchedDots(), (std::vector<int>{0, 1}));
    EXPECT_EQ(rules.addedLines(), (std::vector<int>{0}));
    EXPECT_EQ(rules.touch(200, 300), StrokeRules::Step::Extended);  // 1-2 can be traced again
    rules.undo();
    rules.undo();
    rules.undo();  // the first dot, which came along no line
    EXPECT_TRUE(rules.touchedDots().empty());
    rules.undo();  // nothing left: no harm
    EXPECT_TRUE(rules.addedLines().empty());

    for (auto [x, y] : {std::pair{100, 100}, {300, 100}, {200, 300}, {100, 100}}) {
        rules.touch(float(x), float(y));
    }
    EXPECT_TRUE(rules.isFinished());
    rules.reset();
    EXPECT_FALSE(rules.isFinished());
    EXPECT_EQ(rules.touch(300, 100), StrokeRules::Step::Started);
}

namespace {

// A fan from dot 0 at (100, 100): a long diagonal to dot 1, dot 2 just beside the
// diagonal (its 64-wide box reaches within 3 pixels of it), and dot 3 straight up.
LevelFigure fan(std::vector<FigureLine> lines)
{
    LevelFigure f;
    f.dots = {{0, 100, 100}, {1, 300, 300}, {2, 226, 170}, {3, 100, 300}};
    f.lines = std::move(lines);
    return f;
}

struct FingerPath {
    const char* what;
    std::vector<FigureLine> lines;
    std::vector<std::pair<float, float>> corners;  // the finger goes straight from corner to corner
    std::vector<int> stroke;                       // the dots the rules take
};

// Samples every 4 pixels along the corners, as a finger's move events come.
std::vector<int> follow(const LevelFigure& f, const std::vector<std::pair<float, float>>& corners)
{
    StrokeRules rules(f, 64, 64);
    rules.touch(corners[0].first, corners[0].second);
    for (size_t i = 1; i < corners.size(); ++i) {
        const auto [x0, y0] = corners[i - 1];
        const auto [x1, y1] = corners[i];
        const int n = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / 4));
        for (int k = 1; k <= n; ++k) {
            rules.touch(x0 + (x1 - x0) * float(k) / float(n), y0 + (y1 - y0) * float(k) / float(n));
        }
    }
    return rules.touchedDots();
}

}  // namespace

TEST(StrokeRulesTest, TheFingerTakesTheLineItFollows)
{
    const std::vector<FigureLine> spokes = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}};
    const FingerPath paths[] = {
        {"the diagonal, drifting 3 px into dot 2's box", spokes, {{100, 100}, {304, 296}}, {0, 1}},
        {"the diagonal, drifting the other way", spokes, {{100, 100}, {296, 304}}, {0, 1}},
        {"a clear turn to dot 2", spokes, {{100, 100}, {226, 170}}, {0, 2}},
        {"along the diagonal, then off it to dot 2", spokes, {{100, 100}, {180, 180}, {226, 170}}, {0, 2}},
        {"up to dot 3, brushing nothing", spokes, {{100, 100}, {100, 300}}, {0, 3}},
        {"the diagonal when only dot 2 is joined: its box is enough", {{0, 0, 2}}, {{100, 100}, {304, 296}}, {0, 2}},
        {"back along a traced line: dot 2 is only brushed",
         {{0, 0, 1}, {1, 0, 2}},
         {{100, 100}, {300, 300}, {100, 104}},
         {0, 1}},
        {"on to dot 2's middle while the diagonal is nearer", spokes, {{100, 100}, {200, 200}, {222, 178}}, {0, 2}},
    };
    for (const FingerPath& p : paths) {
        EXPECT_EQ(follow(fan(p.lines), p.corners), p.stroke) << p.what;
    }
}
