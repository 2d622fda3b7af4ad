/*
 * Judges and draws how hard the levels of each category are, from lists of scores in play order.
 * One path checks the order within a category and then the step from its predecessor, turning each
 * broken rule into a message. The others condense one list into a line of text or plot the lists
 * on a shared scale. Nothing is kept between calls, so they can run in any order. Scores and level
 * ids are matched by index, so the id list must be at least as long as the score list.
 */
#include "DifficultyCurve.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

std::string fixed(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The category colours of the menu buttons: pink, rose, berry; more cycle.
const char* colourFor(size_t i)
{
    static const char* const colours[] = {"#FF86CF", "#E4209F", "#86169E", "#2C7FB8", "#31A354"};
    return colours[i % 5];
}

// Works character by character on the input alone, so the ampersands it writes are not escaped a
// second time.
std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

// Sorts its own copy, which leaves the caller's play order intact. An even count averages the two
// middle values, so 1, 2, 3, 4 gives 2.5; an empty list gives 0.
double DifficultyCurve::median(std::vector<double> s)
{
    if (s.empty())
        return 0;
    std::sort(s.begin(), s.end());
    const size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

std::vector<std::string> DifficultyCurve::problems(const std::vector<CategoryCurve>& cats)
{
    std::vector<std::string> out;
    for (size_t c = 0; c < cats.size(); ++c) {
        const CategoryCurve& cat = cats[c];
        const std::string where = "category " + std::to_string(cat.catid) + ": ";
        // Report the first offending pair of each level only, so one misplaced level
        // gives one line.
        for (size_t i = 0; i < cat.scores.size(); ++i) {
            // Starting kReach places on lets nearer levels dip freely. A category of kReach levels
            // or fewer never enters this loop, and equal scores pass.
            for (size_t j = i + kReach; j < cat.scores.size(); ++j) {
                if (cat.scores[i] > cat.scores[j]) {
                    out.push_back(where + "level " + std::to_string(cat.levelIds[i]) + " (" + fixed(cat.scores[i]) +
                                  ") is harder than level " + std::to_string(cat.levelIds[j]) + " (" +
                                  fixed(cat.scores[j]) + ") " + std::to_string(j - i) + " places later");
                    break;
                }
            }
        }
        // Besides having nothing to compare, an empty list here would make front() and the
        // dereferenced max_element below undefined.
        if (c == 0 || cat.scores.empty() || cats[c - 1].scores.empty())
            continue;
        const CategoryCurve& prev = cats[c - 1];
        const double mid = median(prev.scores);
        const double top = *std::max_element(prev.scores.begin(), prev.scores.end());
        const double start = cat.scores.front();
        // The median itself is too low but the hardest score is still allowed: after scores 1, 2,
        // 3, 4 a start of 2.5 is reported and a start of 4 passes.
        if (start <= mid || start > top) {
            out.push_back(where + "starts at " + fixed(start) + ", outside the upper half of category " +
                          std::to_string(prev.catid) + " (median " + fixed(mid) + ", hardest " + fixed(top) + ")");
        }
    }
    return out;
}

std::string DifficultyCurve::summary(const std::vector<double>& scores)
{
    if (scores.empty())
        return "none";
    std::vector<double> sorted = scores;
    std::sort(sorted.begin(), sorted.end());
    std::string out = "first " + fixed(scores.front()) + " last " + fixed(scores.back()) + " deciles";
    for (int d = 1; d <= 9; ++d) {
        // The index rounds down: with 25 scores the first decile is sorted[2] and the ninth
        // sorted[22].
        const size_t k = std::min(sorted.size() - 1, sorted.size() * size_t(d) / 10);
        out += " " + fixed(sorted[k]);
    }
    // The curve as played: the mean of each tenth of the category, in order.
    out += " along";
    for (int d = 0; d < 10; ++d) {
        // Each tenth holds at least one level, so the division below never meets zero. With 25
        // scores the first two tenths cover indices 0 to 1 and 2 to 4; with fewer than ten,
        // neighbouring tenths repeat a level.
        const size_t a = scores.size() * size_t(d) / 10, b = std::max(a + 1, scores.size() * size_t(d + 1) / 10);
        double sum = 0;
        for (size_t k = a; k < b && k < scores.size(); ++k)
            sum += scores[k];
        out += " " + fixed(sum / double(std::min(b, scores.size()) - std::min(a, scores.size() - 1)));
    }
    return out;
}

std::string DifficultyCurve::svg(const std::vector<CategoryCurve>& cats)
{
    const double w = 960, h = 540, left = 70, right = 30, top = 40, bottom = 60;
    size_t most = 1;
    double high = 1;
    for (const CategoryCurve& c : cats) {
        most = std::max(most, c.scores.size());
        for (double s : c.scores)
            high = std::max(high, s);
    }
    // Moves to the next whole number, 4.7 and 4.0 both to 5, so the top grid line is whole and the
    // curves stay below it.
    high = double(int(high) + 1);
    // The longest category spans the full width. The lower bound of 1 avoids dividing by zero when
    // no category has more than one level.
    auto px = [&](size_t i) { return left + (w - left - right) * double(i) / double(std::max<size_t>(1, most - 1)); };
    // SVG's y grows downwards, so score 0 lands at 480 and the highest grid line at 40.
    auto py = [&](double s) { return h - bottom - (h - top - bottom) * s / high; };
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
        << " " << h << "\" font-family=\"sans-serif\" font-size=\"14\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#FFF7FC\"/>\n"
        << "<text x=\"" << w / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"18\">difficulty along each "
        << "category</text>\n";
    for (int s = 0; s <= int(high); ++s) {
        out << "<line x1=\"" << left << "\" y1=\"" << py(s) << "\" x2=\"" << w - right << "\" y2=\"" << py(s)
            << "\" stroke=\"#E8C8DC\"/>\n<text x=\"" << left - 8 << "\" y=\"" << py(s) + 5 << "\" text-anchor=\"end\">"
            << s << "</text>\n";
    }
    for (size_t i = 0; i < most; i += 10) {
        out << "<text x=\"" << px(i) << "\" y=\"" << h - bottom + 20 << "\" text-anchor=\"middle\">" << i + 1
            << "</text>\n";
    }
    out << "<text x=\"" << w / 2 << "\" y=\"" << h - 14 << "\" text-anchor=\"middle\">level in category</text>\n";
    for (size_t c = 0; c < cats.size(); ++c) {
        out << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << colourFor(c) << "\" points=\"";
        for (size_t i = 0; i < cats[c].scores.size(); ++i)
            out << (i ? " " : "") << fixed(px(i)) << "," << fixed(py(cats[c].scores[i]));
        out << "\"/>\n";
        // The name is free text going into markup, hence the escaping.
        out << "<text x=\"" << left + 12 << "\" y=\"" << top + 20 + 20 * double(c) << "\" fill=\"" << colourFor(c)
            << "\">category " << cats[c].catid << " " << escaped(cats[c].name) << " (" << cats[c].scores.size()
            << " levels)</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}
