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
#include "generate/FinishChance.h"
#include "generate/PictureLikeness.h"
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
    double chance = 0;       // FinishChance of the figure
    bool handDrawn = false;  // drawn dot by dot, not made from cells
    bool shipped = false;    // a level of the pack as committed is this figure, as it is (no one-way lines)
    bool glyph = false;      // a letter or a number: fine for learning, no picture to puzzle over
    bool lattice = false;    // made with every inner side of its cells: a grid more than a picture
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
bool cellCandidate(const CellPicture& p, const LevelGenerator::Pattern& pattern, uint64_t seed, Candidate& out,
                   bool doubling = false)
{
    out = Candidate();
    if (!LevelGenerator::cellFigure(p, pattern, seed, out.figure, doubling))
        return false;
    out.title = p.title + " (" + pattern.name + (doubling ? ", traced twice" : "") + ")";
    out.glyph = p.title.rfind("letter ", 0) == 0 || p.title.rfind("number ", 0) == 0;
    out.lattice = pattern.innerSides;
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
        out << (lines[i].twice ? "twice " : "")
            << (lines[i].oneWay  ? "oneway "
                : lines[i].twice ? ""
                                 : "path ")
            << c.names[size_t(lines[i].d1)] << " " << c.names[size_t(lines[i].d2)];
        int end = lines[i].d2;
        size_t k = i + 1;
        while (k < lines.size() && lines[k].d1 == end && lines[k].oneWay == lines[i].oneWay &&
               lines[k].twice == lines[i].twice) {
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
std::set<std::tuple<float, float, float, float, bool, bool>> placedLines(const LevelFigure& f)
{
    std::set<std::tuple<float, float, float, float, bool, bool>> out;
    for (const FigureLine& l : f.lines) {
        const FigureDot *a = f.dotWithId(l.d1), *b = f.dotWithId(l.d2);
        if (!a || !b)
            continue;
        if (!l.oneWay && std::tie(b->x, b->y) < std::tie(a->x, a->y))
            std::swap(a, b);
        out.insert({a->x, a->y, b->x, b->y, l.oneWay, l.twice});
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
            if (cellCandidate(cells[p], LevelGenerator::patterns()[k], 1000 * (p + 1) + k, c, true))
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
        c.chance = FinishChance::measure(c.figure).chance;
        c.shipped =
            std::any_of(shipped.begin(), shipped.end(), [&](const LevelFigure& s) { return sameLevel(s, c.figure); });
        pool.push_back(c);
    }
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    return true;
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

// ---- choosing the levels

// A seed of the figure's own, so its traps do not change when other figures do.
uint64_t seedOf(const std::string& title, size_t count)
{
    uint64_t h = 1469598103934665603ULL;
    for (const char ch : title)
        h = (h ^ uint64_t(static_cast<unsigned char>(ch))) * 1099511628211ULL;
    return h ^ (count * 0x9e3779b97f4a7c15ULL);
}

// `count` of `from` (in its order), spread evenly over it.
std::vector<size_t> spread(const std::vector<size_t>& from, size_t count)
{
    std::vector<size_t> out;
    for (size_t k = 0; k < count && !from.empty(); ++k) {
        const size_t at = count > 1 ? size_t(std::lround(double(k) * double(from.size() - 1) / double(count - 1))) : 0;
        if (out.empty() || out.back() != from[at])
            out.push_back(from[at]);
    }
    return out;
}

// Whether the candidate looks like one of `taken` (PictureLikeness).
bool looksLikeAny(const PictureLikeness::Drawn& d, const std::vector<PictureLikeness::Drawn>& taken)
{
    return std::any_of(taken.begin(), taken.end(),
                       [&](const PictureLikeness::Drawn& t) { return PictureLikeness::alike(d, t); });
}

// How far each category's figures reach, in the chance that a random stroke finishes
// them as drawn (before the traps the category adds).
constexpr size_t kClassicAlways = 25;      // classic's lessons that every stroke finishes
constexpr double kClassicLow = 0.5;        // classic ends about here, normal starts
constexpr size_t kPerPicture = 3;          // hard figures of one cell picture at most
constexpr size_t kLatticesPerPicture = 1;  // of them, grids of every cell side

// Hard: the pictures (no letters, lines with room for a finger, one grid of every
// cell side a picture at most, so the outlines show) whose shapes and lines
// traced twice finish least often, no two alike and a few of one picture at most.
std::vector<size_t> hardFigures(const std::vector<Candidate>& pool, size_t perCategory)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i].glyph && !pool[i].handDrawn && LineRoom::least(pool[i].figure) >= LineRoom::kLeast)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pool[a].chance < pool[b].chance; });
    std::map<std::string, size_t> perPicture, latticeOf;
    std::vector<PictureLikeness::Drawn> drawn;
    std::vector<size_t> hard;
    for (size_t i : order) {
        if (hard.size() >= perCategory)
            break;
        if (perPicture[pool[i].picture] >= kPerPicture)
            continue;
        if (pool[i].lattice && latticeOf[pool[i].picture]++ >= kLatticesPerPicture)
            continue;
        PictureLikeness::Drawn d = PictureLikeness::draw(pool[i].figure);
        if (looksLikeAny(d, drawn))
            continue;
        ++perPicture[pool[i].picture];
        drawn.push_back(std::move(d));
        hard.push_back(i);
    }
    return hard;
}

// Classic and normal: of the other figures (each letter and number once, its easiest;
// none that looks like one taken), classic the easiest, a few lessons that every
// stroke finishes and the rest spread evenly down to about kClassicLow; normal spread
// evenly from there down to `normalLow`. Classic has no lines traced twice: they are
// normal's new idea.
void easierFigures(const std::vector<Candidate>& pool, const std::vector<size_t>& hard, size_t perCategory,
                   double normalLow, std::vector<size_t>& classic, std::vector<size_t>& normal)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < pool.size(); ++i) {
        if (!std::count(hard.begin(), hard.end(), i) && pool[i].chance >= normalLow)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (pool[a].chance != pool[b].chance)
            return pool[a].chance > pool[b].chance;
        return pool[a].figure.lines.size() < pool[b].figure.lines.size();
    });
    std::set<std::string> glyphs;
    std::vector<PictureLikeness::Drawn> drawn;
    std::vector<size_t> always, upper, lower;
    for (size_t i : order) {
        const Candidate& c = pool[i];
        if (c.glyph && glyphs.count(c.picture))
            continue;
        PictureLikeness::Drawn d = PictureLikeness::draw(c.figure);
        if (looksLikeAny(d, drawn))
            continue;
        const bool twice = c.figure.hasTwiceLines();
        if (c.chance >= 1) {
            if (twice || always.size() >= kClassicAlways)
                continue;
            always.push_back(i);
        } else if (c.chance >= kClassicLow) {
            if (twice)
                continue;
            upper.push_back(i);
        } else {
            lower.push_back(i);
        }
        if (c.glyph)
            glyphs.insert(c.picture);
        drawn.push_back(std::move(d));
    }
    classic = always;
    for (size_t i : spread(upper, perCategory - std::min(perCategory, always.size())))
        classic.push_back(i);
    normal = spread(lower, perCategory);
}

// The traps a level gets: in normal an arrow on every third figure from its first
// fifth on, and a line traced twice more on every fourth figure of its second half; in
// hard, the main new idea, arrows on every figure, from two to five along the
// category, and a line traced twice more on every third.
void trapCounts(size_t category, size_t index, size_t size, size_t& arrows, size_t& twice)
{
    arrows = twice = 0;
    if (category == 1) {
        if (index * 5 < size)
            return;
        arrows = index % 3 == 0 ? 1 : 0;
        twice = index * 2 >= size && index % 4 == 1 ? 1 : 0;
    } else if (category == 2) {
        arrows = 2 + index * 4 / size;
        twice = index % 3 == 2 ? 1 : 0;
    }
}

// The category's levels, most often finished first: its figures with their traps.
std::vector<Candidate> categoryLevels(const std::vector<Candidate>& pool, std::vector<size_t> picks, size_t category)
{
    std::stable_sort(picks.begin(), picks.end(), [&](size_t a, size_t b) { return pool[a].chance > pool[b].chance; });
    std::vector<Candidate> levels;
    levels.reserve(picks.size());
    for (size_t i = 0; i < picks.size(); ++i) {
        Candidate c = pool[picks[i]];
        size_t arrows = 0, twice = 0;
        trapCounts(category, i, picks.size(), arrows, twice);
        if (arrows || twice) {
            const LevelGenerator::OneWayChoice choice =
                LevelGenerator::withTraps(c.figure, arrows, twice, seedOf(c.title, arrows * 8 + twice));
            if (choice.changed) {
                c.figure = choice.figure;
                c.score = choice.score;
            }
        }
        c.chance = FinishChance::measure(c.figure).chance;
        levels.push_back(c);
    }
    std::stable_sort(levels.begin(), levels.end(),
                     [](const Candidate& a, const Candidate& b) { return a.chance > b.chance; });
    return levels;
}

bool planPack(const std::vector<Candidate>& pool, size_t perCategory, std::vector<size_t> (&picks)[3], std::string& why)
{
    picks[2] = hardFigures(pool, perCategory);
    if (picks[2].size() < perCategory) {
        why = "the drawings give too few hard figures: " + std::to_string(picks[2].size());
        return false;
    }
    // Normal reaches down to about the easiest of hard's shapes (a tenth of them are
    // easier still); hard's traps take it lower.
    std::vector<double> hardChances;
    for (size_t i : picks[2])
        hardChances.push_back(pool[i].chance);
    std::sort(hardChances.begin(), hardChances.end());
    easierFigures(pool, picks[2], perCategory, hardChances[hardChances.size() * 9 / 10], picks[0], picks[1]);
    if (picks[0].size() < perCategory || picks[1].size() < perCategory) {
        why = "the drawings give too few figures: classic " + std::to_string(picks[0].size()) + ", normal " +
              std::to_string(picks[1].size());
        return false;
    }
    return true;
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
        char chance[32];
        std::snprintf(chance, sizeof chance, "%.3f", levels[i].chance);
        out << "\n# difficulty " << score << ", finished by " << chance << " of random strokes\n"
            << figureText(levels[i], ids[i]);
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
