#include "daily/DailyPuzzle.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/DralLevelText.h"
#include "data/SqlFile.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "generate/DifficultyMeasure.h"
#include "generate/LevelGenerator.h"
#include "generate/LineRoom.h"
#include "generate/Rng.h"
#include "rules/EulerSolver.h"
#include "rules/FigureLikeness.h"

namespace {

const char* const kPackName = "dral_0_2.db";
const char* const kShippedSql = "select level_id, data from drallevel where level_id < 1000000 order by level_id;";

// The hard levels' size: beyond it a figure is long work rather than a puzzle.
constexpr size_t kMostDots = 40;
constexpr size_t kMostLines = 70;

// What a weekday's figures are made of: the grid, how much of it the picture fills
// (percent), how often a filled cell on the edge becomes a half cell, the patterns
// (indexes into LevelGenerator::patterns()) and the one-way lines.
struct DayPlan {
    int leastSide, mostSide;
    int leastFill, mostFill;
    int halfCells;
    std::vector<int> patterns;
    int leastOneWay, mostOneWay;
    int64_t low, high;  // the band, millionths
};

// Patterns: 0 outline, 1 cells, 2 cells with some diagonals, 3 cells with diagonals,
// 4 cells with some crosses, 5 cells with crosses, 6 diagonals, 7 crosses, 8 lattice,
// 9 cells with a zigzag, 10 some diagonals, 11 zigzag.
const DayPlan kPlans[7] = {
    {3, 4, 55, 80, 30, {10, 11, 1, 2}, 0, 0, 2000000, 3500000},     // Monday
    {3, 4, 55, 80, 30, {10, 11, 2, 9, 3}, 0, 1, 3500000, 5000000},  // Tuesday
    {3, 5, 55, 80, 30, {10, 2, 9, 3}, 0, 2, 5000000, 6500000},      // Wednesday
    {4, 5, 55, 80, 25, {9, 3, 6, 4, 8}, 1, 3, 6500000, 8000000},    // Thursday
    {4, 5, 65, 90, 25, {3, 6, 4, 8, 5}, 2, 4, 8000000, 9500000},    // Friday
    {5, 5, 70, 95, 20, {4, 8, 5, 7}, 3, 5, 9500000, 11500000},      // Saturday
    {5, 5, 80, 100, 20, {4, 8, 5, 7}, 4, 6, 11500000, 15000000},    // Sunday
};

uint64_t mix(uint64_t x)
{
    // splitmix64's finaliser: neighbouring days and seeds give unrelated streams.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

int between(Rng& rng, int least, int most)
{
    return least + rng.below(most - least + 1);
}

enum Side { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kAll = 15 };

// The sides of a cell of the picture, by its letter.
int sidesOf(char cell)
{
    switch (cell) {
        case '#':
            return kAll;
        case 'J':
            return kBottom | kRight;
        case 'L':
            return kBottom | kLeft;
        case '7':
            return kTop | kRight;
        case 'F':
            return kTop | kLeft;
        default:
            return 0;
    }
}

// A picture of `cols` × `rows` cells: a run of cells grown from one, each next one a
// neighbour of those before, so it hangs together; then some edge cells are cut to
// the half cell whose two sides face the cells it touches. `harder` fills more of
// the grid.
LevelGenerator::CellPicture picture(Rng& rng, const DayPlan& plan, int harder)
{
    const int cols = between(rng, plan.leastSide, plan.mostSide);
    const int rows = between(rng, plan.leastSide, plan.mostSide);
    std::vector<std::string> grid(size_t(rows), std::string(size_t(cols), '.'));
    const int fill = std::clamp(between(rng, plan.leastFill, plan.mostFill) + 5 * harder, 30, 100);
    const int want = std::max(3, cols * rows * fill / 100);
    auto at = [&](int c, int r) -> char& { return grid[size_t(r)][size_t(c)]; };
    // One draw a statement: the order of a call's arguments is the compiler's to choose.
    const int firstColumn = rng.below(cols);
    const int firstRow = rng.below(rows);
    at(firstColumn, firstRow) = '#';
    for (int filled = 1; filled < want; ++filled) {
        std::vector<std::pair<int, int>> next;  // in reading order, so the choice is the seed's alone
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (at(c, r) != '.')
                    continue;
                const bool touches = (r > 0 && at(c, r - 1) != '.') || (r + 1 < rows && at(c, r + 1) != '.') ||
                                     (c > 0 && at(c - 1, r) != '.') || (c + 1 < cols && at(c + 1, r) != '.');
                if (touches)
                    next.push_back({c, r});
            }
        }
        const auto pick = next[size_t(rng.below(int(next.size())))];
        at(pick.first, pick.second) = '#';
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (at(c, r) != '#' || rng.below(100) >= plan.halfCells)
                continue;
            // The sides this cell shares with neighbours that have them too.
            int shared = 0;
            if (r > 0 && (sidesOf(at(c, r - 1)) & kBottom))
                shared |= kTop;
            if (r + 1 < rows && (sidesOf(at(c, r + 1)) & kTop))
                shared |= kBottom;
            if (c > 0 && (sidesOf(at(c - 1, r)) & kRight))
                shared |= kLeft;
            if (c + 1 < cols && (sidesOf(at(c + 1, r)) & kLeft))
                shared |= kRight;
            std::vector<char> fits;
            for (const char half : {'J', 'L', '7', 'F'}) {
                if ((sidesOf(half) & shared) == shared)
                    fits.push_back(half);
            }
            if (!fits.empty())
                at(c, r) = fits[size_t(rng.below(int(fits.size())))];
        }
    }
    return {"day", grid};
}

int64_t distanceToBand(int64_t score, const DayPlan& plan)
{
    return score < plan.low ? plan.low - score : score >= plan.high ? score - plan.high + 1 : 0;
}

// One seed's figure, or false when the seed gives none that plays by every rule.
// `harder` (-3..3) leans the choices towards harder figures or easier ones: a fuller
// picture, a later pattern of the plan's list (easiest first), more one-way lines.
bool figureOfSeed(uint64_t seed, const DayPlan& plan, int harder, LevelFigure& out)
{
    Rng rng(seed);
    const LevelGenerator::CellPicture cells = picture(rng, plan, harder);
    const int patterns = int(plan.patterns.size());
    const int patternAt = std::clamp(rng.below(patterns) + harder, 0, patterns - 1);
    const LevelGenerator::Pattern& pattern = LevelGenerator::patterns()[size_t(plan.patterns[size_t(patternAt)])];
    LevelFigure figure;
    if (!LevelGenerator::cellFigure(cells, pattern, mix(seed), figure))
        return false;
    if (figure.dots.size() > kMostDots || figure.lines.size() > kMostLines)
        return false;
    const int oneWay = std::clamp(between(rng, plan.leastOneWay, plan.mostOneWay) + harder, 0, plan.mostOneWay + 2);
    if (oneWay > 0) {
        LevelFigure directed;
        LevelGenerator::oneWayAlong(figure, EulerSolver::solve(figure), size_t(oneWay), rng, directed);
        figure = directed;
    }
    if (!LineRoom::everyLineHasRoom(figure) || !LevelGenerator::playable(figure) ||
        DailyPuzzle::copiesAShippedLevel(figure))
        return false;
    out = figure;
    return true;
}

}  // namespace

int64_t DailyPuzzle::bandLow(int weekday)
{
    return kPlans[weekday % 7].low;
}

int64_t DailyPuzzle::bandHigh(int weekday)
{
    return kPlans[weekday % 7].high;
}

DailyPuzzle::Made DailyPuzzle::make(const DailyDate& date)
{
    const DayPlan& plan = kPlans[date.weekday()];
    const uint64_t day = mix(uint64_t(date.key()));
    Made best;
    int64_t bestDistance = -1;
    // After a figure too easy the next seed leans harder, after one too hard easier, so
    // a day finds its band in a few seeds.
    int harder = 0;
    for (int s = 0; s < kMostSeeds; ++s) {
        LevelFigure figure;
        if (!figureOfSeed(mix(day + uint64_t(s)), plan, harder, figure))
            continue;
        const int64_t score = DifficultyMeasure::exactScoreWithin(figure, plan.low, plan.high, kWalks);
        const int64_t distance = distanceToBand(score, plan);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.figure = figure;
            best.score = score;
            best.seedsTried = s + 1;
        }
        if (distance == 0)
            break;
        harder = std::clamp(harder + (score < plan.low ? 1 : -1), -3, 3);
    }
    best.inBand = bestDistance == 0;
    if (!best.inBand)
        engine::log("daily puzzle %s: no figure in the day's band after %d seeds; the nearest is taken",
                    date.text().c_str(), kMostSeeds);
    return best;
}

std::string DailyPuzzle::canonicalText(const LevelFigure& figure)
{
    std::string out;
    char line[96];
    for (const FigureDot& d : figure.dots) {
        std::snprintf(line, sizeof line, "dot %d %d %d\n", d.id, int(d.x), int(d.y));
        out += line;
    }
    for (const FigureLine& l : figure.lines) {
        std::snprintf(line, sizeof line, "line %d %d %d%s\n", l.id, l.d1, l.d2, l.oneWay ? " oneway" : "");
        out += line;
    }
    return out;
}

std::string DailyPuzzle::hashOf(const std::string& text)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char ch : text)
        h = (h ^ uint64_t(static_cast<unsigned char>(ch))) * 1099511628211ULL;
    char out[24];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

namespace {

int shippedRow(void* context, int columns, char** values, char**)
{
    if (columns < 2 || !values[0] || !values[1])
        return 0;
    static thread_local DralLevelText::Figure text;
    const char* data = values[1];
    if (!DralLevelText::read(data, data + std::char_traits<char>::length(data), text))
        return 0;  // the pack writes its levels in the plain form; another is no level of it
    LevelFigure figure;
    for (const DralLevelText::Dot& d : text.dots)
        figure.dots.push_back({d.id, float(d.x), float(d.y)});
    for (const DralLevelText::Line& l : text.lines)
        figure.lines.push_back({l.id, l.d1, l.d2, l.dir, l.dash});
    std::sort(figure.dots.begin(), figure.dots.end(),
              [](const FigureDot& a, const FigureDot& b) { return a.id < b.id; });
    std::sort(figure.lines.begin(), figure.lines.end(),
              [](const FigureLine& a, const FigureLine& b) { return a.id < b.id; });
    static_cast<std::vector<LevelFigure>*>(context)->push_back(figure);
    return 0;
}

std::vector<LevelFigure> readShipped(const std::string& path)
{
    std::vector<LevelFigure> figures;
    SqlFile pack(path, SqlFile::Mode::ReadOnly);
    if (!pack.isOpen() || pack.run(kShippedSql, shippedRow, &figures) != 0)
        engine::log("daily puzzle: the packaged levels cannot be read (%s); no day is checked against them",
                    pack.error().c_str());
    return figures;
}

}  // namespace

const std::vector<LevelFigure>& DailyPuzzle::shippedFigures()
{
    // Read once for the packaged pack the files name (read again while it gives nothing:
    // a run whose packaged files are not yet known).
    static std::string s_path;
    static std::vector<LevelFigure> s_figures;
    const std::string path = engine::FileAccess::shared()->fullPathOf(kPackName);
    if (s_figures.empty() || path != s_path) {
        s_path = path;
        s_figures = readShipped(path);
    }
    return s_figures;
}

bool DailyPuzzle::copiesAShippedLevel(const LevelFigure& figure)
{
    for (const LevelFigure& shipped : shippedFigures()) {
        if (shipped.dots.size() != figure.dots.size())
            continue;  // neither a copy nor a near copy has another number of dots
        if (shipped.lines.size() == figure.lines.size() && FigureLikeness::same(shipped, figure))
            return true;
        if (FigureLikeness::nearCopy(shipped, figure))
            return true;
    }
    return false;
}
