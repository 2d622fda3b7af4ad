// The finish chance, the look-alike measure, the generator's postman pairing and traps,
// and the curve rules judged on the finish chance, each on small figures whose answer
// can be worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinishCurve.h"
#include "generate/FinishChance.h"
#include "generate/LevelGenerator.h"
#include "generate/PictureLikeness.h"
#include "rules/SmallFigures.h"

namespace {

LevelFigure withLine(LevelFigure f, int line, bool oneWay, bool twice)
{
    f.lines[size_t(line)].oneWay = oneWay;
    f.lines[size_t(line)].twice = twice;
    return f;
}

// Two triangles meeting at dot 0.
LevelFigure bowtie()
{
    return figureOf({{320, 300}, {120, 200}, {120, 400}, {520, 200}, {520, 400}},
                    {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}});
}

bool contains(const std::vector<std::string>& messages, const std::string& part)
{
    for (const std::string& m : messages) {
        if (m.find(part) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST(FinishChanceTest, CountsOutSmallFiguresAsWorkedByHand)
{
    const LevelFigure path = figureOf({{100, 300}, {300, 300}, {500, 300}}, {{0, 1}, {1, 2}});
    const struct {
        const char* what;
        LevelFigure figure;
        double chance;
        int starts;
    } cases[] = {
        // A loop: every stroke finishes.
        {"triangle", triangle(), 1.0, 3},
        // From the middle every stroke finishes; from a tip two of three choices at the
        // middle do: (4 * 2/3 + 1) / 5.
        {"bowtie", bowtie(), 11.0 / 15, 5},
        // Going b -> c first strands the line to a: from b half the strokes finish.
        {"path, second line twice", withLine(path, 1, false, true), 0.75, 2},
        // Against the arrow nothing goes on: from a and c half finish, from b all.
        {"triangle, one arrow", withLine(triangle(), 0, true, false), 2.0 / 3, 3},
        {"two lines apart", figureOf({{100, 100}, {300, 100}, {100, 300}, {300, 300}}, {{0, 1}, {2, 3}}), 0.0, 0},
        {"no lines", LevelFigure(), 0.0, 0},
    };
    for (const auto& c : cases) {
        const FinishChance::Result r = FinishChance::measure(c.figure);
        EXPECT_NEAR(r.chance, c.chance, 1e-12) << c.what;
        EXPECT_EQ(r.starts, c.starts) << c.what;
        if (c.starts) {
            EXPECT_TRUE(r.exact) << c.what;
        }
    }
}

TEST(FinishChanceTest, SamplesALargeFigureTheSameEveryRun)
{
    // Five by five cells with every inner side, its rim's odd dots paired by lines
    // traced twice: far too many positions to count out.
    const LevelGenerator::CellPicture block{"block", {"#####", "#####", "#####", "#####", "#####"}};
    LevelFigure lattice;
    ASSERT_TRUE(LevelGenerator::cellFigure(block, LevelGenerator::patterns()[1], 5, lattice, true));
    ASSERT_TRUE(lattice.hasTwiceLines());
    const FinishChance::Result a = FinishChance::measure(lattice), b = FinishChance::measure(lattice);
    EXPECT_FALSE(a.exact);
    EXPECT_EQ(a.chance, b.chance);
    EXPECT_GT(a.chance, 0.0);
    EXPECT_LT(a.chance, 0.5);
    // All but two of the odd dots are paired: the stroke's two ends.
    EXPECT_EQ(a.starts, 2);
    // Another seed samples other strokes, and lands near the same chance.
    const FinishChance::Result c = FinishChance::measure(lattice, FinishChance::kWalks, 99);
    EXPECT_NEAR(c.chance, a.chance, 0.03);
}

TEST(FinishChanceTest, TakingTheArrowsAwayKeepsLinesTracedTwice)
{
    LevelFigure f = withLine(withLine(bowtie(), 0, true, true), 3, true, false);
    const LevelFigure plain = FinishChance::withoutArrows(f);
    EXPECT_FALSE(plain.hasOneWayLines());
    EXPECT_TRUE(plain.lines[0].twice);
    EXPECT_FALSE(plain.lines[3].twice);
}

TEST(PictureLikenessTest, SeesTheSamePictureTurnedMirroredOrScaledAndNotAnother)
{
    const LevelFigure square =
        figureOf({{100, 100}, {500, 100}, {500, 500}, {100, 500}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    // An L of three squares, and the same L mirrored, turned and half as big.
    const LevelFigure ell = figureOf({{100, 100}, {300, 100}, {300, 300}, {200, 300}, {200, 500}, {100, 500}},
                                     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}});
    const LevelFigure ellTurned = figureOf({{300, 300}, {300, 200}, {200, 200}, {200, 250}, {100, 250}, {100, 300}},
                                           {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}});
    LevelFigure squareCrossed = square;
    squareCrossed.lines.push_back({4, 0, 2});
    const struct {
        const char* what;
        LevelFigure a, b;
        bool alike;
    } cases[] = {
        {"itself", ell, ell, true},
        {"turned, mirrored and scaled", ell, ellTurned, true},
        {"a square and the L", square, ell, false},
        {"a square and the square with a diagonal", square, squareCrossed, false},
        {"a triangle and a square", triangle(), square, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureLikeness::alike(c.a, c.b), c.alike) << c.what;
        EXPECT_EQ(PictureLikeness::alike(c.b, c.a), c.alike) << c.what << ", the other way round";
    }
    const std::vector<PictureLikeness::Pair> pairs = PictureLikeness::alikePairs({square, ell, triangle(), ellTurned});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 1u);
    EXPECT_EQ(pairs[0].second, 3u);
}

TEST(PostmanPairingTest, TracesThePicturesOwnLinesTwiceInsteadOfAddingLines)
{
    // Three cells in a row with their inner sides: four dots of three lines, so one
    // line must be traced twice, the shortest that pairs two of them (one cell side).
    const LevelGenerator::CellPicture row{"row", {"###"}};
    const LevelGenerator::Pattern& cells = LevelGenerator::patterns()[1];
    ASSERT_STREQ(cells.name, "cells");
    LevelFigure doubled;
    ASSERT_TRUE(LevelGenerator::cellFigure(row, cells, 7, doubled, true));
    EXPECT_EQ(doubled.dots.size(), 8u);
    EXPECT_EQ(doubled.lines.size(), 10u) << "the outline's eight sides and the two inner ones";
    int twice = 0;
    for (const FigureLine& l : doubled.lines)
        twice += l.twice ? 1 : 0;
    EXPECT_EQ(twice, 1);
    EXPECT_TRUE(LevelGenerator::playable(doubled));
    // The even outline needs nothing traced twice; the two cells' shared side makes two
    // odd dots, a stroke's two ends.
    for (const char* rows : {"##", "#.\n##"}) {
        LevelGenerator::CellPicture p{"p", {}};
        std::string r = rows;
        for (size_t at = 0; at != std::string::npos;) {
            const size_t end = r.find('\n', at);
            p.rows.push_back(r.substr(at, end == std::string::npos ? end : end - at));
            at = end == std::string::npos ? end : end + 1;
        }
        LevelFigure f;
        ASSERT_TRUE(LevelGenerator::cellFigure(p, cells, 7, f, true)) << rows;
        EXPECT_FALSE(f.hasTwiceLines()) << rows;
        EXPECT_TRUE(LevelGenerator::playable(f)) << rows;
    }
}

TEST(PostmanPairingTest, TrapsLowerTheFinishChanceAndKeepTheFigureTraceable)
{
    const LevelGenerator::CellPicture block{"block", {"###", "###"}};
    LevelFigure f;
    ASSERT_TRUE(LevelGenerator::cellFigure(block, LevelGenerator::patterns()[1], 3, f, true));
    const double before = FinishChance::measure(f).chance;
    const LevelGenerator::OneWayChoice trapped = LevelGenerator::withTraps(f, 2, 1, 11);
    ASSERT_TRUE(trapped.changed);
    EXPECT_TRUE(LevelGenerator::playable(trapped.figure));
    EXPECT_LT(FinishChance::measure(trapped.figure).chance, before);
    int arrows = 0, twice = 0;
    for (const FigureLine& l : trapped.figure.lines) {
        arrows += l.oneWay ? 1 : 0;
        twice += l.twice ? 1 : 0;
        EXPECT_FALSE(l.oneWay && l.twice) << "a line traced twice gets no arrow";
    }
    EXPECT_EQ(arrows, 2);
    int twiceBefore = 0;
    for (const FigureLine& l : f.lines)
        twiceBefore += l.twice ? 1 : 0;
    EXPECT_EQ(twice, twiceBefore + 1);
}

namespace {

// Chances falling by a fixed step from `first` over `n` levels.
std::vector<double> falling(double first, double last, size_t n)
{
    std::vector<double> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(first + (last - first) * double(i) / double(n - 1));
    return out;
}

CategoryChances category(int catid, std::vector<double> chances, std::vector<double> noArrows = {})
{
    CategoryChances c;
    c.catid = catid;
    c.chances = chances;
    c.chancesNoArrows = noArrows.empty() ? chances : noArrows;
    for (size_t i = 0; i < chances.size(); ++i) {
        LevelFigure f;
        f.levelId = catid * 1000 + int(i) + 1;
        c.levels.push_back(f);
    }
    return c;
}

std::vector<CategoryChances> soundPack()
{
    std::vector<double> classic(20, 1.0);
    for (double v : falling(0.95, 0.5, 130))
        classic.push_back(v);
    return {category(1, classic), category(2, falling(0.45, 0.2, 150)),
            category(4, falling(0.15, 0.01, 150), falling(0.09, 0.01, 150))};
}

}  // namespace

TEST(FinishCurveTest, RefusesEachBrokenRuleAndPassesASoundPack)
{
    EXPECT_TRUE(FinishCurve::problems(soundPack(), {}).empty());
    const struct {
        const char* what;
        size_t category, from, to;
        double value;
        bool noArrows;
        const char* message;
    } cases[] = {
        {"a flat in normal", 1, 60, 90, 0.33, false, "category 2: the running median of ten does not fall"},
        {"a flat in hard's start", 2, 0, 30, 0.15, false, "category 4: the running median of ten does not fall"},
        {"classic always finished after 60", 0, 70, 71, 1.0, false, "category 1: level 71 (id 1071)"},
        {"normal starts easier than classic ends", 1, 0, 10, 0.6, false, "are easier than the last ten of category 1"},
        {"hard starts too hard", 2, 0, 10, 0.05, false, "more than twice as hard as the last ten of category 2"},
        {"hard's shapes too easy", 2, 0, 150, 0.2, true, "without its arrows its median is 0.200"},
    };
    for (const auto& c : cases) {
        std::vector<CategoryChances> pack = soundPack();
        std::vector<double>& v = c.noArrows ? pack[c.category].chancesNoArrows : pack[c.category].chances;
        for (size_t i = c.from; i < c.to; ++i)
            v[i] = c.value;
        const std::vector<std::string> problems = FinishCurve::problems(pack, {});
        EXPECT_TRUE(contains(problems, c.message)) << c.what << ": " << (problems.empty() ? "none" : problems[0]);
    }
    // Classic's first 20 may all finish; a flat there is no fault.
    std::vector<CategoryChances> lessons = soundPack();
    for (size_t i = 0; i < 30; ++i)
        lessons[0].chances[i] = 1.0;
    EXPECT_TRUE(FinishCurve::problems(lessons, {}).empty());
    // Five look-alike pairs pass, six do not.
    std::vector<FinishCurve::AlikePair> alike(5, {4, 4001, 4002});
    EXPECT_TRUE(FinishCurve::problems(soundPack(), alike).empty());
    alike.push_back({2, 2001, 2002});
    EXPECT_TRUE(contains(FinishCurve::problems(soundPack(), alike), "6 pairs of levels of one category look alike"));
}
