#include "PackGenerator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "DifficultyCurve.h"
#include "LevelSource.h"
#include "generate/DifficultyMeasure.h"
#include "generate/LevelGenerator.h"
#include "generate/LineRoom.h"
#include "rules/DralGeometry.h"
#include "rules/FigureLikeness.h"

namespace {

using CellPicture = LevelGenerator::CellPicture;
struct Candidate {
    std::string title;
    std::vector<std::string> names;  // by dot index
    LevelFigure figure;
    double score = 0;
    bool handDrawn = false;  // drawn dot by dot, not made from cells
    bool shipped = false;    // a level of the pack as committed is this figure, as it is (no one-way lines)
    bool glyph = false;      // a letter or a number: fine for learning, no picture to puzzle over
    std::string picture;     // the cell picture it was made from
};

Candidate fromSource(const SourceLevel& level)
{
    Candidate c;
    c.title = level.title;
    c.names = level.dotNames;
    c.figure = level.figure;
    return c;
}

// ---- reading the drawings

bool readCells(const std::string& path, std::vector<CellPicture>& out, std::string& why)
{
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cells ", 0) == 0) {
            out.push_back({line.substr(6), {}});
        } else if (!line.empty() && line[0] != '#' && !out.empty()) {
            if (line.find_first_not_of("#.JL7F") != std::string::npos) {
                why = path;
                why += ": '" + line;
                why += "' in " + out.back().title;
                why += " is not a row of cells";
                return false;
            }
            out.back().rows.push_back(line);
        } else if (!line.empty() && line[0] == '#' && line.find_first_not_of("#.JL7F") != std::string::npos) {
            continue;  // a comment
        } else if (!line.empty() && !out.empty()) {
            out.back().rows.push_back(line);  // a row of only '#' cells
        }
    }
    return true;
}

std::string dotName(size_t i)
{
    std::string s;
    do {
        s.insert(s.begin(), char('a' + i % 26));
        i /= 26;
    } while (i-- > 0);
    return s;
}

// A candidate from a cell picture in one of the generator's patterns.
bool cellCandidate(const CellPicture& p, const LevelGenerator::Pattern& pattern, uint64_t seed, Candidate& out)
{
    out = Candidate();
    if (!LevelGenerator::cellFigure(p, pattern, seed, out.figure))
        return false;
    out.title = p.title + " (" + pattern.name + ")";
    out.glyph = p.title.rfind("letter ", 0) == 0 || p.title.rfind("number ", 0) == 0;
    out.picture = p.title;
    for (size_t id = 0; id < out.figure.dots.size(); ++id)
        out.names.push_back(dotName(id));
    return true;
}

// ---- the whole pack

// Beyond this a figure is long work rather than a puzzle, and its dots crowd the area.
constexpr size_t kMostDots = 40;
constexpr size_t kMostLines = 70;

std::string figureText(const Candidate& c, int levelId)
{
    std::ostringstream out;
    out << "level " << levelId << " " << c.title << "\n";
    for (size_t i = 0; i < c.figure.dots.size(); i += 4) {
        out << "dot";
        for (size_t k = i; k < std::min(i + 4, c.figure.dots.size()); ++k) {
            const FigureDot& d = c.figure.dots[k];
            out << "  " << c.names[k] << " " << int(d.x) << " " << int(d.y);
        }
        out << "\n";
    }
    // Consecutive lines that share an end (and are both one-way or both not) go on one
    // path to keep the text short.
    const auto& lines = c.figure.lines;
    for (size_t i = 0; i < lines.size();) {
        out << (lines[i].oneWay ? "oneway " : "path ") << c.names[size_t(lines[i].d1)] << " "
            << c.names[size_t(lines[i].d2)];
        int end = lines[i].d2;
        size_t k = i + 1;
        while (k < lines.size() && lines[k].d1 == end && lines[k].oneWay == lines[i].oneWay) {
            out << " " << c.names[size_t(lines[k].d2)];
            end = lines[k].d2;
            ++k;
        }
        out << "\n";
        i = k;
    }
    return out.str();
}

bool sameFigure(const LevelFigure& a, const LevelFigure& b)
{
    return a.dots.size() == b.dots.size() && a.lines.size() == b.lines.size() && FigureLikeness::same(a, b);
}

// The lines by where their ends are, each with its one-way direction (or ends in
// order when two-way): equal for two levels that play alike.
std::set<std::tuple<float, float, float, float, bool>> placedLines(const LevelFigure& f)
{
    std::set<std::tuple<float, float, float, float, bool>> out;
    for (const FigureLine& l : f.lines) {
        const FigureDot *a = f.dotWithId(l.d1), *b = f.dotWithId(l.d2);
        if (!a || !b)
            continue;
        if (!l.oneWay && std::tie(b->x, b->y) < std::tie(a->x, a->y))
            std::swap(a, b);
        out.insert({a->x, a->y, b->x, b->y, l.oneWay});
    }
    return out;
}

// The same level: the same figure with the same one-way lines. A figure that gained
// or lost one-way lines is a new level.
bool sameLevel(const LevelFigure& a, const LevelFigure& b)
{
    return sameFigure(a, b) && placedLines(a) == placedLines(b);
}

// A file of the folder that holds the drawings' folder (the level sources' own).
std::string besideDrawings(const std::string& drawingsDir, const std::string& name)
{
    std::string path = drawingsDir;
    path += "/../";
    path += name;
    return path;
}

// The same figure, or one on the same dots with too few of its lines changed to be a
// puzzle of its own.
bool repeatsAny(const Candidate& c, const std::vector<Candidate>& kept)
{
    for (const Candidate& k : kept) {
        if (k.figure.dots.size() != c.figure.dots.size())
            continue;
        if (k.figure.lines.size() == c.figure.lines.size() && FigureLikeness::same(k.figure, c.figure))
            return true;
        if (FigureLikeness::nearCopy(k.figure, c.figure))
            return true;
    }
    return false;
}

// Every playable figure the drawings give, no two the same, hand-drawn figures first
// so a cell picture never pushes one out; sorted by difficulty.
bool candidatePool(const std::string& dir, std::vector<Candidate>& pool, std::string& why)
{
    LevelSource figures;
    if (!figures.parseFile(dir + "/figures.txt")) {
        why = figures.errors().empty() ? "cannot read " + dir + "/figures.txt" : figures.errors().front();
        return false;
    }
    std::vector<CellPicture> cells;
    if (!readCells(dir + "/cells.txt", cells, why))
        return false;
    std::vector<Candidate> made;
    for (const SourceLevel& level : figures.category().levels) {
        Candidate c = fromSource(level);
        c.handDrawn = true;
        LevelGenerator::fitToArea(c.figure);
        made.push_back(c);
    }
    for (size_t p = 0; p < cells.size(); ++p) {
        for (size_t k = 0; k < LevelGenerator::patterns().size(); ++k) {
            Candidate c;
            if (cellCandidate(cells[p], LevelGenerator::patterns()[k], 1000 * (p + 1) + k, c))
                made.push_back(c);
        }
    }
    std::vector<LevelFigure> shipped;
    for (const std::string& key : PackGenerator::styleKeys()) {
        LevelSource source;
        if (source.parseFile(besideDrawings(dir, key + ".txt"))) {
            for (const SourceLevel& level : source.category().levels)
                shipped.push_back(level.figure);
        }
    }
    for (Candidate& c : made) {
        if (c.figure.dots.size() > kMostDots || c.figure.lines.size() > kMostLines)
            continue;
        if (!LevelGenerator::playable(c.figure) || repeatsAny(c, pool))
            continue;
        c.score = DifficultyMeasure::measure(c.figure).score;
        c.shipped =
            std::any_of(shipped.begin(), shipped.end(), [&](const LevelFigure& s) { return sameLevel(s, c.figure); });
        pool.push_back(c);
    }
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return true;
}

// The figures the pack takes from `from` (indexes into the pool, easiest first): every
// hand-drawn one, and the rest spread evenly over the cell pictures; in pool order.
// With `keepShipped`, a step whose figure the pack does not ship yet takes instead the
// nearest shipped figure a few places away that no step takes, so a change to the
// drawings moves few shipped levels. Taking a shipped figure only for a step whose
// own is new keeps the choice stable: run again on what it chose, it chooses the same.
std::vector<size_t> spreadFigures(const std::vector<Candidate>& pool, const std::vector<size_t>& from, size_t total,
                                  bool keepShipped)
{
    std::vector<size_t> hand, cells;
    for (size_t i : from)
        (pool[i].handDrawn ? hand : cells).push_back(i);
    const size_t need = total > hand.size() ? total - hand.size() : 0;
    std::vector<long> steps;
    for (size_t k = 0; k < need && !cells.empty(); ++k)
        steps.push_back(need > 1 ? std::lround(double(k) * double(cells.size() - 1) / double(need - 1)) : 0);
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    std::vector<char> taken(cells.size(), 0);
    for (long at : steps)
        taken[size_t(at)] = 1;
    constexpr long kReach = 3;
    std::vector<size_t> out = hand;
    for (long at : steps) {
        long use = at;
        for (long d = 1; keepShipped && !pool[cells[size_t(at)]].shipped && use == at && d <= kReach; ++d) {
            for (long c : {at - d, at + d}) {
                if (use == at && c >= 0 && c < long(cells.size()) && !taken[size_t(c)] &&
                    pool[cells[size_t(c)]].shipped)
                    use = c;
            }
        }
        taken[size_t(use)] = 1;
        out.push_back(cells[size_t(use)]);
    }
    std::sort(out.begin(), out.end());
    return out;
}

double trapsOf(const Candidate& c)
{
    return c.score - double(c.figure.lines.size()) / 10;
}

double medianScore(const std::vector<Candidate>& pool, const std::vector<size_t>& picks)
{
    std::vector<double> scores;
    scores.reserve(picks.size());
    for (size_t i : picks)
        scores.push_back(pool[i].score);
    return DifficultyCurve::median(scores);
}

// Hard's figures at least `floor` hard, in pool order: of the figures that show a
// picture rather than a letter and leave every line room for a finger, those with the
// most traps, at most four of one cell picture. Empty when there are too few.
std::vector<size_t> hardFigures(const std::vector<Candidate>& pool, size_t perCategory, double floor)
{
    std::vector<size_t> roomy;
    for (size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i].glyph && pool[i].score >= floor && LineRoom::least(pool[i].figure) >= LineRoom::kLeast)
            roomy.push_back(i);
    }
    if (roomy.size() < perCategory)
        return {};
    std::stable_sort(roomy.begin(), roomy.end(),
                     [&](size_t a, size_t b) { return trapsOf(pool[a]) > trapsOf(pool[b]); });
    // A few figures of one picture at most, so the category shows many pictures.
    constexpr int kPerPicture = 4;
    std::map<std::string, int> perPicture;
    std::vector<size_t> hard;
    for (size_t i : roomy) {
        if (hard.size() < perCategory && (pool[i].handDrawn || ++perPicture[pool[i].picture] <= kPerPicture))
            hard.push_back(i);
    }
    if (hard.size() < perCategory)
        return {};
    std::sort(hard.begin(), hard.end());
    return hard;
}

// What classic and normal choose from: the figures hard does not take that are easier
// than `cap`, each letter and number once (its easiest figure).
std::vector<size_t> easierFigures(const std::vector<Candidate>& pool, const std::vector<size_t>& hard, double cap)
{
    std::vector<size_t> easier;
    std::set<std::string> glyphsTaken;
    for (size_t i = 0; i < pool.size(); ++i) {
        if (pool[i].glyph && !glyphsTaken.insert(pool[i].picture).second)
            continue;
        if (pool[i].score < cap && !std::binary_search(hard.begin(), hard.end(), i))
            easier.push_back(i);
    }
    return easier;
}

// Classic takes the first run of the spread, normal the last, and an overlap between
// them goes to the two by turns, so normal starts among classic's harder levels.
void shareOut(const std::vector<size_t>& spread, size_t perCategory, std::vector<size_t>& classic,
              std::vector<size_t>& normal)
{
    classic.clear();
    normal.clear();
    const size_t overlap = perCategory * 2 / 5, alone = perCategory - overlap / 2;
    for (size_t k = 0; k < spread.size(); ++k) {
        const bool shared = k >= alone && k < alone + overlap;
        const bool toClassic = k < alone || (shared && (k - alone) % 2 == 0);
        (toClassic ? classic : normal).push_back(spread[k]);
    }
}

// One way to fill the three categories with hard's figures at least `floor` hard;
// false when the figures do not suffice or the curve would break: hard must start
// above normal's middle and no higher than normal's hardest, with a margin for the
// few places the shipped figures may move normal's. That is judged on the even spread
// alone, so the figures the pack ships cannot move the floor.
bool fillCategories(const std::vector<Candidate>& pool, size_t perCategory, double floor,
                    std::vector<size_t> (&picks)[3])
{
    picks[2] = hardFigures(pool, perCategory, floor);
    if (picks[2].empty())
        return false;
    const std::vector<size_t> easier = easierFigures(pool, picks[2], medianScore(pool, picks[2]));
    const std::vector<size_t> even = spreadFigures(pool, easier, 2 * perCategory, false);
    if (even.size() < 2 * perCategory)
        return false;
    shareOut(even, perCategory, picks[0], picks[1]);
    constexpr double kMargin = 0.25;
    const double hardFirst = pool[picks[2].front()].score;
    if (hardFirst < medianScore(pool, picks[1]) + kMargin || hardFirst > pool[picks[1].back()].score - kMargin)
        return false;
    shareOut(spreadFigures(pool, easier, 2 * perCategory, true), perCategory, picks[0], picks[1]);
    return true;
}

// The pool's figures (indexes, easiest first) each category takes: the lowest floor
// for hard's figures, in steps of a tenth, at which the categories fill and follow
// the curve's rules.
bool planPack(const std::vector<Candidate>& pool, size_t perCategory, std::vector<size_t> (&picks)[3], std::string& why)
{
    for (int tenths = 0; tenths <= 150; ++tenths) {
        if (fillCategories(pool, perCategory, tenths / 10.0, picks))
            return true;
    }
    why = "the drawings give too few figures for three categories of " + std::to_string(perCategory) +
          " on a sound curve";
    return false;
}

// The levels a category has shipped with: its source as committed, and the levels it
// dropped since (a player who had them keeps them). A figure shipped before keeps
// its id; a new one takes an id no level of the category ever had.
struct Shipped {
    std::vector<SourceLevel> current, retired;
    int lastId = 0;
};

void readLevels(const std::string& path, std::vector<SourceLevel>& out, int& lastId)
{
    LevelSource source;
    if (!source.parseFile(path))
        return;  // a first generation has no shipped levels
    for (const SourceLevel& level : source.category().levels) {
        out.push_back(level);
        lastId = std::max(lastId, level.levelId);
    }
}

Shipped readShipped(const std::string& drawingsDir, const PackGenerator::Style& style)
{
    Shipped s;
    s.lastId = style.firstLevelId - 1;
    readLevels(besideDrawings(drawingsDir, style.key + ".txt"), s.current, s.lastId);
    readLevels(besideDrawings(drawingsDir, "retired/" + style.key + ".txt"), s.retired, s.lastId);
    return s;
}

// The id each level gets, in order.
std::vector<int> levelIds(const std::vector<Candidate>& levels, Shipped& shipped)
{
    std::vector<int> ids;
    std::set<int> used;
    for (const Candidate& c : levels) {
        int id = 0;
        for (const std::vector<SourceLevel>* record : {&shipped.current, &shipped.retired}) {
            for (const SourceLevel& level : *record) {
                if (!id && !used.count(level.levelId) && sameLevel(level.figure, c.figure))
                    id = level.levelId;
            }
        }
        ids.push_back(id ? id : ++shipped.lastId);
        used.insert(ids.back());
    }
    return ids;
}

// ---- one-way lines

// A seed of the figure's own, so its one-way lines do not change when other figures do.
uint64_t seedOf(const std::string& title, size_t count)
{
    uint64_t h = 1469598103934665603ULL;
    for (const char ch : title)
        h = (h ^ uint64_t(static_cast<unsigned char>(ch))) * 1099511628211ULL;
    return h ^ (count * 0x9e3779b97f4a7c15ULL);
}

// The figure with `count` of its lines made one-way, each pointing the way one stroke
// that traces the figure crosses it, so the figure stays traceable. Of a few choices of
// lines, the one with the most traps; the figure as it was when none plays.
Candidate withOneWayLines(const Candidate& c, size_t count)
{
    Candidate best = c;
    const LevelGenerator::OneWayChoice choice =
        LevelGenerator::withOneWayLines(c.figure, count, seedOf(c.title, count));
    if (choice.changed) {
        best.figure = choice.figure;
        best.score = choice.score;
    }
    return best;
}

// How many one-way lines the figure at `index` of `size` (easiest first, before any
// one-way lines) gets: none in classic. In normal none in the first fifth, then one on
// every third figure, and from two thirds on on every other one, two in the last
// sixth; a one-way line makes a figure harder, so once the category is sorted again
// they come in after its first third. In hard, the main new idea, every figure gets
// them, from two to six along the category.
size_t oneWayCount(size_t category, size_t index, size_t size)
{
    if (category == 1) {
        if (index * 5 < size)
            return 0;
        if (index * 3 < 2 * size)
            return index % 3 == 0 ? 1 : 0;
        return index % 2 == 0 ? (index * 6 < 5 * size ? 1 : 2) : 0;
    }
    return category == 2 ? 2 + index * 5 / size : 0;
}

// The category's levels, easiest first: its figures with their one-way lines. A normal
// level the pack ships as it is stays so, which keeps its id for the players who have
// it; the one-way lines go onto new figures.
std::vector<Candidate> categoryLevels(const std::vector<Candidate>& pool, const std::vector<size_t>& picks,
                                      size_t category)
{
    std::vector<Candidate> levels;
    levels.reserve(picks.size());
    for (size_t i = 0; i < picks.size(); ++i) {
        const Candidate& c = pool[picks[i]];
        const bool keep = category == 1 && c.shipped;
        levels.push_back(withOneWayLines(c, keep ? 0 : oneWayCount(category, i, picks.size())));
    }
    std::stable_sort(levels.begin(), levels.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return levels;
}

// The seq of the category's first level. A player's copy keeps the rows it has, seq
// and all, and gains the levels it lacks with the seq the pack gives them; so when the
// levels change, the pack counts on after the last seq the shipped pack gave: a
// player's levels keep their places and what they opened stays open, and the new
// levels follow them. Unchanged levels keep their seq.
int firstSeq(const Shipped& shipped, const std::vector<int>& ids)
{
    if (shipped.current.empty())
        return 1;
    std::vector<int> before;
    int last = 0;
    for (const SourceLevel& level : shipped.current) {
        before.push_back(level.levelId);
        last = std::max(last, level.seq);
    }
    return before == ids ? shipped.current.front().seq : last + 1;
}

std::string header(const PackGenerator::Style& style, const std::string& what)
{
    std::ostringstream out;
    out << "# " << what << "\n"
        << "picture a/game_page/gp_edit_area.png " << int(kDralAreaPictureSize) << " " << int(kDralAreaPictureSize)
        << "\n"
        << "picture a/game_page/gp_dot_gray.png " << int(kDralDotImageSize) << " " << int(kDralDotImageSize) << "\n"
        << "category " << style.catid << " 1 " << style.name << "\n";
    return out.str();
}

std::string levelText(const SourceLevel& level)
{
    return figureText(fromSource(level), level.levelId);
}

}  // namespace

std::vector<std::string> PackGenerator::styleKeys()
{
    return {"classic", "normal", "hard"};
}

bool PackGenerator::styleForKey(const std::string& key, Style& s)
{
    if (key == "classic")
        s = {"classic", 1, "经典", 1001, 150};
    else if (key == "normal")
        s = {"normal", 2, "普通", 2001, 150};
    else if (key == "hard")
        s = {"hard", 4, "困难", 4001, 150};
    else
        return false;
    return true;
}

bool PackGenerator::generate(const Style& style, const std::string& drawingsDir, Output& output, std::string& why)
{
    std::vector<Candidate> pool;
    if (!candidatePool(drawingsDir, pool, why))
        return false;
    const std::vector<std::string> keys = styleKeys();
    const size_t category = size_t(std::find(keys.begin(), keys.end(), style.key) - keys.begin());
    std::vector<size_t> plan[3];
    if (category >= keys.size() || !planPack(pool, size_t(style.count), plan, why))
        return false;
    const std::vector<Candidate> levels = categoryLevels(pool, plan[category], category);
    Shipped shipped = readShipped(drawingsDir, style);
    const std::vector<int> ids = levelIds(levels, shipped);

    std::ostringstream out;
    out << header(style, style.key + " levels, written by `leveltool generate " + style.key +
                             "` from levels/drawings/; regenerate instead of editing.");
    const int seq = firstSeq(shipped, ids);
    if (seq != 1)
        out << "seq " << seq << "\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        char score[32];
        std::snprintf(score, sizeof score, "%.2f", levels[i].score);
        out << "\n# difficulty " << score << "\n" << figureText(levels[i], ids[i]);
    }
    output.source = out.str();

    // Every level shipped before that the category no longer has stays on record.
    std::ostringstream gone;
    gone << header(style, style.key +
                              " levels the pack no longer ships; players who had them keep them, and their "
                              "ids are never given again. Written by `leveltool generate --retired " +
                              style.key + "`.");
    const std::set<int> kept(ids.begin(), ids.end());
    for (const std::vector<SourceLevel>* levels : {&shipped.retired, &shipped.current}) {
        for (const SourceLevel& level : *levels) {
            if (!kept.count(level.levelId))
                gone << "\n" << levelText(level);
        }
    }
    output.retired = gone.str();
    return true;
}
