// The framing rules and the test for a figure shown twice, each on small figures that
// show what they must catch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/FigureLikeness.h"
#include "rules/LevelRules.h"
#include "rules/SmallFigures.h"

TEST(LevelRulesFramingTest, WantsTheFigureCentredWithRoomToTheFrame)
{
    struct Case {
        float dx, dy;  // the triangle moved by this much
        float grow;    // then scaled about the middle by this much
        bool centred, margin;
    };
    const Case cases[] = {{0, 0, 1, true, true},    {4, -4, 1, true, true},    {5, 0, 1, false, true},
                          {0, -10, 1, false, true}, {0, 0, 1.6f, true, false}, {0, 0, 1.45f, true, true}};
    for (const Case& c : cases) {
        // Box 160..480 x 140..460: middle (320, 300), 140 from the frame on every side.
        LevelFigure f = triangle();
        for (FigureDot& d : f.dots) {
            d.x = 320 + (d.x - 320) * c.grow + c.dx;
            d.y = 300 + (d.y - 300) * c.grow + c.dy;
        }
        const auto r = LevelRules::check(f);
        const RuleResult& centred = r[size_t(LevelRule::Centred)];
        const RuleResult& margin = r[size_t(LevelRule::Margin)];
        EXPECT_STREQ(LevelRules::ruleName(centred.rule), "centred");
        EXPECT_STREQ(LevelRules::ruleName(margin.rule), "margin");
        EXPECT_EQ(centred.pass, c.centred) << c.dx << "," << c.dy << " x" << c.grow << ": " << centred.detail;
        EXPECT_EQ(margin.pass, c.margin) << c.dx << "," << c.dy << " x" << c.grow << ": " << margin.detail;
    }
}

TEST(FigureLikenessTest, FindsTheSameFigureTurnedMirroredScaledOrMoved)
{
    const LevelFigure square =
        figureOf({{160, 140}, {480, 140}, {480, 460}, {160, 460}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}});
    // The same square with one diagonal, stood on a corner, a little squashed and with
    // its dots and lines declared in another order.
    const LevelFigure diamond =
        figureOf({{320, 540}, {540, 300}, {320, 60}, {100, 300}}, {{0, 1}, {1, 2}, {3, 0}, {2, 3}, {3, 1}});
    EXPECT_TRUE(FigureLikeness::same(square, diamond));

    LevelFigure mirrored = cube(), small = cube();
    for (FigureDot& d : mirrored.dots)
        d.x = 640 - d.x;
    for (FigureDot& d : small.dots) {
        d.x = 200 + d.x / 3;
        d.y = 100 + d.y / 3;
    }
    EXPECT_TRUE(FigureLikeness::same(cube(), mirrored));
    EXPECT_TRUE(FigureLikeness::same(cube(), small));

    // Same dots and degrees, other lines; same lines on a stretched shape.
    const LevelFigure otherDiagonal = figureOf({{160, 140}, {480, 140}, {480, 460}, {160, 460}, {320, 300}},
                                               {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 2}});
    const LevelFigure bent = figureOf({{160, 140}, {480, 140}, {480, 460}, {160, 460}, {320, 380}},
                                      {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 2}});
    EXPECT_FALSE(FigureLikeness::same(square, otherDiagonal));
    EXPECT_FALSE(FigureLikeness::same(otherDiagonal, bent));
    LevelFigure wide = square;
    for (FigureDot& d : wide.dots)
        d.x *= 1.6f;
    EXPECT_FALSE(FigureLikeness::same(square, wide));

    const auto pairs = FigureLikeness::repeats({square, cube(), diamond, otherDiagonal, mirrored});
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, 0u);
    EXPECT_EQ(pairs[0].second, 2u);
    EXPECT_EQ(pairs[1].first, 1u);
    EXPECT_EQ(pairs[1].second, 4u);
}

namespace {

// The figure with the lines at `drop` (indexes) taken out and `add` put in.
LevelFigure withLines(LevelFigure f, std::vector<size_t> drop, const std::vector<std::pair<int, int>>& add)
{
    std::sort(drop.rbegin(), drop.rend());
    for (size_t i : drop)
        f.lines.erase(f.lines.begin() + long(i));
    for (const auto& [d1, d2] : add)
        f.lines.push_back({int(f.lines.size()), d1, d2});
    return f;
}

LevelFigure mirroredTurnedSmall(LevelFigure f)
{
    for (FigureDot& d : f.dots) {
        const float x = 640 - d.x, y = d.y;
        d.x = 300 + (y - 300) / 2;  // a quarter turn, half the size
        d.y = 300 - (x - 320) / 2;
    }
    return f;
}

// The cube with its back square pulled out of true, so no turn or mirror maps its
// dots onto themselves and the best mapping is the plain one.
LevelFigure lopsidedCube()
{
    LevelFigure f = cube();
    f.dots[5] = {5, 570, 250};
    f.dots[6] = {6, 580, 560};
    return f;
}

}  // namespace

TEST(FigureLikenessTest, NearCopiesShareADotLayoutAndTwoThirdsOfTheirLines)
{
    // The cube has 15 lines; a third of them is 5.
    const auto cube = lopsidedCube;
    struct Case {
        const char* what;
        LevelFigure other;
        bool nearCopy;
    };
    LevelFigure movedDot = cube();
    movedDot.dots[4].x += 60;
    const Case cases[] = {
        {"the same figure", cube(), true},
        {"mirrored, turned and shrunk, one line moved", mirroredTurnedSmall(withLines(cube(), {14}, {{2, 5}})), true},
        {"four lines moved", withLines(cube(), {0, 12, 13, 14}, {{1, 3}, {4, 6}, {2, 5}, {0, 7}}), true},
        {"five lines moved", withLines(cube(), {0, 1, 12, 13, 14}, {{1, 3}, {4, 6}, {2, 5}, {0, 7}, {0, 5}}), false},
        {"same dots, half the lines different",
         withLines(cube(), {0, 1, 2, 3, 4, 5, 6, 7}, {{0, 5}, {1, 4}, {2, 7}, {3, 6}, {0, 6}, {1, 7}, {2, 4}, {3, 5}}),
         false},
        {"one line fewer", withLines(cube(), {14}, {}), true},
        {"same lines, one dot elsewhere", movedDot, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FigureLikeness::nearCopy(cube(), c.other), c.nearCopy) << c.what;
        EXPECT_EQ(FigureLikeness::nearCopy(c.other, cube()), c.nearCopy) << c.what << ", the other way round";
    }
    EXPECT_EQ(FigureLikeness::sharedLines(cube(), mirroredTurnedSmall(cube())), 15);
    EXPECT_EQ(FigureLikeness::sharedLines(cube(), movedDot), -1);

    // Figures under ten lines are lessons that may grow by a line: never near copies.
    EXPECT_FALSE(FigureLikeness::nearCopy(house(), withLines(house(), {7}, {{4, 0}})));

    const auto pairs = FigureLikeness::nearCopies({house(), cube(), star(), cases[1].other, movedDot, cases[4].other});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 1u);
    EXPECT_EQ(pairs[0].second, 3u);
}
