/*
 * Turns the levels of each category into finish chances, checks how those chances fall along the
 * game, and reports or plots them. Measuring comes first: its result holds levels and chances in
 * parallel lists, which the checks, the report and the plot then read by index. A higher chance
 * means an easier level. The running median feeds both the check within a category and the thick
 * curve of the plot, so the two agree. Categories are compared with their neighbour in the list,
 * so the order they are passed in matters.
 */
#include "FinishCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "DifficultyCurve.h"
#include "generate/FinishChance.h"
#include "generate/PictureLikeness.h"

namespace {

// The precision is passed as an argument through the asterisk. Messages keep three decimals, while
// the plot asks for one in its coordinates.
std::string fixed(double v, int digits = 3)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Median of the half-open range from `from` up to but not including `to`. Both ends are clamped,
// so the first ten of a list of six are just those six, and an empty range gives 0. `from` must
// not exceed `to`.
double median(const std::vector<double>& v, size_t from, size_t to)
{
    from = std::min(from, v.size());
    to = std::min(to, v.size());
    return DifficultyCurve::median(std::vector<double>(v.begin() + long(from), v.begin() + long(to)));
}

// The pointer leads into the caller's vector, so it lasts only while that vector is unchanged. The
// first match wins; null means the category is absent.
const CategoryChances* byId(const std::vector<CategoryChances>& cats, int catid)
{
    for (const CategoryChances& c : cats) {
        if (c.catid == catid)
            return &c;
    }
    return nullptr;
}

const char* colourFor(size_t i)
{
    static const char* const colours[] = {"#FF86CF", "#E4209F", "#86169E", "#2C7FB8", "#31A354"};
    return colours[i % 5];
}

}  // namespace

CategoryChances FinishCurve::measure(int catid, const std::string& name, const std::vector<LevelFigure>& levels)
{
    CategoryChances c;
    c.catid = catid;
    c.name = name;
    c.levels = levels;
    for (const LevelFigure& f : levels) {
        c.chances.push_back(FinishChance::measure(f).chance);
        // A level without one-way lines reuses the chance pushed just above, which saves a second
        // measurement and relies on this order of the two pushes. Both lists gain one entry per
        // level and so stay aligned.
        c.chancesNoArrows.push_back(f.hasOneWayLines() ? FinishChance::measure(FinishChance::withoutArrows(f)).chance
                                                       : c.chances.back());
    }
    return c;
}

// Entry i is the median of the window that ends at level i, so the result is as long as the input.
// With a window of ten, entry 12 covers chances 3 to 12, while entry 4 has only 0 to 4 to go on.
// The condition also keeps the unsigned subtraction from wrapping.
std::vector<double> FinishCurve::running(const std::vector<double>& chances)
{
    std::vector<double> out;
    for (size_t i = 0; i < chances.size(); ++i)
        out.push_back(median(chances, i + 1 >= kRunning ? i + 1 - kRunning : 0, i + 1));
    return out;
}

std::vector<FinishCurve::AlikePair> FinishCurve::alikePairs(const std::vector<CategoryChances>& cats)
{
    std::vector<AlikePair> out;
    for (const CategoryChances& c : cats) {
        // The pairs come as positions within this category's levels and are turned into level ids
        // here. Levels of different categories are never compared.
        for (const PictureLikeness::Pair& p : PictureLikeness::alikePairs(c.levels))
            out.push_back({c.catid, c.levels[p.first].levelId, c.levels[p.second].levelId});
    }
    return out;
}

std::vector<std::string> FinishCurve::problems(const std::vector<CategoryChances>& cats)
{
    return problems(cats, alikePairs(cats));
}

// Takes the alike pairs ready-made, so a caller that already has them need not search again. An
// empty result means no rule was broken.
std::vector<std::string> FinishCurve::problems(const std::vector<CategoryChances>& cats,
                                               const std::vector<AlikePair>& alike)
{
    std::vector<std::string> out;
    for (size_t c = 0; c < cats.size(); ++c) {
        const CategoryChances& cat = cats[c];
        const std::string where = "category " + std::to_string(cat.catid) + ": ";
        const std::vector<double> run = running(cat.chances);
        // Windows of kSpan levels whose running median (over full windows of ten) does
        // not fall from the first to the last; one message for a run of them.
        const size_t first = std::max(kRunning - 1, cat.catid == kClassic ? kClassicLessons : size_t(0));
        // Adding to i instead of subtracting from the size keeps a category shorter than the span
        // from wrapping round; it simply gets no check.
        for (size_t i = first; i + kSpan - 1 < run.size(); ++i) {
            const size_t j = i + kSpan - 1;
            // Only the two ends of the span are compared, and a median that stays equal counts as
            // not falling.
            if (run[j] < run[i])
                continue;
            out.push_back(where + "the running median of ten does not fall from level " + std::to_string(i + 1) + " (" +
                          fixed(run[i]) + ") to level " + std::to_string(j + 1) + " (" + fixed(run[j]) + ")");
            // Ends the scan, so a category gives at most one message of this kind.
            break;
        }
        if (cat.catid == kClassic) {
            // The constant serves as a zero-based index, so that many opening levels may have a
            // chance of 1.
            for (size_t i = kClassicAlwaysUntil; i < cat.chances.size(); ++i) {
                if (cat.chances[i] >= 1) {
                    out.push_back(where + "level " + std::to_string(i + 1) + " (id " +
                                  std::to_string(cat.levels[i].levelId) + ") is finished by every stroke");
                }
            }
        }
        if (c == 0 || cat.chances.empty() || cats[c - 1].chances.empty())
            continue;
        const std::vector<double>& prev = cats[c - 1].chances;
        // Falls back to the whole category when it has no more than kEnds levels, where the
        // subtraction would wrap.
        const double before = median(prev, prev.size() > kEnds ? prev.size() - kEnds : 0, prev.size());
        const double start = median(cat.chances, 0, kEnds);
        // The start may lie anywhere from half the previous ending up to that ending. After 0.40,
        // a start of 0.41 is too easy, 0.20 still passes and 0.19 is too hard.
        if (start > before)
            out.push_back(where + "its first ten (median " + fixed(start) + ") are easier than the last ten of " +
                          "category " + std::to_string(cats[c - 1].catid) + " (" + fixed(before) + ")");
        else if (start * 2 < before)
            out.push_back(where + "its first ten (median " + fixed(start) + ") are more than twice as hard as " +
                          "the last ten of category " + std::to_string(cats[c - 1].catid) + " (" + fixed(before) + ")");
    }
    // These two are found by id, not by position, so the rule holds in whatever order they are
    // listed; it is skipped when either is absent or empty.
    const CategoryChances *normal = byId(cats, kNormal), *hard = byId(cats, kHard);
    if (normal && hard && !normal->chances.empty() && !hard->chances.empty()) {
        const size_t n = normal->chances.size();
        const double tail = median(normal->chances, n > kNormalTail ? n - kNormalTail : 0, n);
        const double shapes = median(hard->chancesNoArrows, 0, hard->chancesNoArrows.size());
        // With a tail of 0.30, a median of 0.15 passes and 0.16 is reported.
        if (shapes * 2 > tail)
            out.push_back("category 4: without its arrows its median is " + fixed(shapes) +
                          ", more than half the median of normal's last 30 (" + fixed(tail) + ")");
    }
    // The limit applies to the pairs of all categories together, and the message lists each one by
    // its level ids.
    if (alike.size() > kMostAlikePairs) {
        std::string which;
        for (const AlikePair& p : alike)
            which += " " + std::to_string(p.first) + "/" + std::to_string(p.second);
        out.push_back(std::to_string(alike.size()) + " pairs of levels of one category look alike, more than " +
                      std::to_string(kMostAlikePairs) + ":" + which);
    }
    return out;
}

std::string FinishCurve::report(const std::vector<CategoryChances>& cats)
{
    std::ostringstream out;
    for (const CategoryChances& c : cats) {
        const size_t n = c.chances.size();
        out << "category " << c.catid << " " << c.name << ": " << n << " levels, finish chance first ten "
            << fixed(median(c.chances, 0, kEnds)) << ", last ten "
            << fixed(median(c.chances, n > kEnds ? n - kEnds : 0, n)) << ", median " << fixed(median(c.chances, 0, n))
            << ", without arrows " << fixed(median(c.chancesNoArrows, 0, n)) << "\n";
        out << "category " << c.catid << " tenths";
        // The upper end is at least one past the lower, so a category of fewer than ten levels
        // repeats some instead of taking the median of nothing. An empty category prints no
        // numbers here.
        for (size_t d = 0; d < 10 && n; ++d)
            out << " " << fixed(median(c.chances, n * d / 10, std::max(n * d / 10 + 1, n * (d + 1) / 10)));
        out << "\n";
    }
    return out.str();
}

std::string FinishCurve::svg(const std::vector<CategoryChances>& cats, const std::vector<CategoryChances>& before)
{
    const double panelW = 640, h = 520, left = 70, right = 20, top = 50, bottom = 60;
    const int panels = before.empty() ? 1 : 2;
    const double w = panelW * panels;
    size_t most = 1;
    // Both lists share one horizontal scale, so a level index sits at the same place in either
    // panel and the two can be compared by eye.
    for (const auto* list : {&cats, &before}) {
        for (const CategoryChances& c : *list)
            most = std::max(most, c.chances.size());
    }
    // A falling scale of chances from 1 down to 1/1000, each tenfold a band.
    const double lowest = 1e-3;
    // Clamping comes before the logarithm, since a chance of 0 has none. A chance of 1 lands at
    // 50, 0.1 at about 187, and 0.001 or less on the bottom line at 460.
    auto py = [&](double p) {
        const double l = std::log10(std::max(lowest, std::min(1.0, p)));
        return top + (h - top - bottom) * (-l) / 3.0;
    };
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
        << " " << h << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#FFF7FC\"/>\n";
    for (int p = 0; p < panels; ++p) {
        const std::vector<CategoryChances>& list = p == 0 ? cats : before;
        const double x0 = panelW * p;
        auto px = [&](size_t i) {
            return x0 + left + (panelW - left - right) * double(i) / double(std::max<size_t>(1, most - 1));
        };
        out << "<text x=\"" << x0 + panelW / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">"
            << (p == 0 ? "chance a random stroke finishes" : "before") << "</text>\n";
        for (double v : {1.0, 0.3, 0.1, 0.03, 0.01, 0.003, 0.001}) {
            out << "<line x1=\"" << x0 + left << "\" y1=\"" << py(v) << "\" x2=\"" << x0 + panelW - right << "\" y2=\""
                << py(v) << "\" stroke=\"#E8C8DC\"/>\n<text x=\"" << x0 + left - 6 << "\" y=\"" << py(v) + 4
                << "\" text-anchor=\"end\">" << v << "</text>\n";
        }
        for (size_t i = 0; i < most; i += 25) {
            out << "<text x=\"" << px(i) << "\" y=\"" << h - bottom + 18 << "\" text-anchor=\"middle\">" << i + 1
                << "</text>\n";
        }
        out << "<text x=\"" << x0 + panelW / 2 << "\" y=\"" << h - 16
            << "\" text-anchor=\"middle\">level in category (thin: each level, thick: running median of " << kRunning
            << ")</text>\n";
        for (size_t c = 0; c < list.size(); ++c) {
            const std::vector<double> run = running(list[c].chances);
            // The thin curve goes first so that the thick running median is drawn over it.
            for (int thick = 0; thick < 2; ++thick) {
                const std::vector<double>& v = thick ? run : list[c].chances;
                out << "<polyline fill=\"none\" stroke-width=\"" << (thick ? 3 : 1) << "\" stroke-opacity=\""
                    << (thick ? 1.0 : 0.45) << "\" stroke=\"" << colourFor(c) << "\" points=\"";
                for (size_t i = 0; i < v.size(); ++i)
                    out << (i ? " " : "") << fixed(px(i), 1) << "," << fixed(py(v[i]), 1);
                out << "\"/>\n";
            }
            // Colour and row follow the position in the list, not the category id, so a category
            // keeps its colour across the panels only if both lists have the same order.
            out << "<text x=\"" << x0 + panelW - right - 8 << "\" y=\"" << top + 16 + 18 * double(c)
                << "\" text-anchor=\"end\" fill=\"" << colourFor(c) << "\">category " << list[c].catid << " ("
                << list[c].chances.size() << " levels)</text>\n";
        }
    }
    out << "</svg>\n";
    return out.str();
}
