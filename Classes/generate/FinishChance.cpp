/*
 * Works out how likely a random stroke is to finish a figure. Walker turns the figure into arcs
 * per dot and a count of traces left per line, and both ways of measuring run on that state. The
 * exact way recurses over positions and remembers their chances; if that outgrows its budget,
 * MixedTrail finds the correct starts and sampled walks are counted instead. The exact pass has to
 * come first, because a walk leaves the remaining counts used up.
 */
#include "generate/FinishChance.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "generate/Rng.h"
#include "rules/MixedTrail.h"

namespace {

struct Arc {
    int line;
    int other;
    bool out;  // the rules let a stroke at this end take the line
};

class Walker {
public:
    explicit Walker(const LevelFigure& f)
    {
        for (const FigureDot& d : f.dots)
            m_index.push_back(d.id);
        m_arcs.resize(f.dots.size());
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const FigureLine& l = f.lines[i];
            const int a = indexOf(l.d1), b = indexOf(l.d2);
            if (a < 0 || b < 0 || a == b) {
                m_valid = false;
                continue;
            }
            m_times.push_back(char(FinishChance::timesOf(l)));
            m_total += m_times.back();
            m_arcs[size_t(a)].push_back({int(i), b, true});
            // The far end of a one-way line still gets an arc, marked as not to be taken, so both
            // searches skip it there.
            m_arcs[size_t(b)].push_back({int(i), a, !l.oneWay});
        }
        m_left = m_times;
    }
    bool valid() const { return m_valid && m_total > 0; }
    int dots() const { return int(m_arcs.size()); }

    // The exact chance from `at` with the lines left as they are; false when the count
    // grows past the budget.
    bool exact(int at, double& out)
    {
        if (m_done == m_total) {
            out = 1;
            return true;
        }
        // The chance ahead depends only on the dot and the traces left, not on the way here, so
        // results carry over between starting dots. The dot gets two bytes, so its index must stay
        // below 65536.
        std::string key(m_left.begin(), m_left.end());
        key.push_back(char(at));
        key.push_back(char(at >> 8));
        const auto hit = m_memo.find(key);
        if (hit != m_memo.end()) {
            out = hit->second;
            return true;
        }
        // Checked after the lookup, so known positions still answer when the table is full. All
        // starting dots share this one budget.
        if (int(m_memo.size()) >= FinishChance::kMostStates)
            return false;
        int open = 0;
        double sum = 0;
        for (const Arc& a : m_arcs[size_t(at)]) {
            if (!a.out || m_left[size_t(a.line)] == 0)
                continue;
            ++open;
            --m_left[size_t(a.line)];
            ++m_done;
            double p = 0;
            const bool ok = exact(a.other, p);
            // Undone before the failure check, so the counts are restored on either way out.
            ++m_left[size_t(a.line)];
            --m_done;
            if (!ok)
                return false;
            sum += p;
        }
        // A dead end with lines left gives 0. In a triangle A, B, C with a tail from A to D, a
        // stroke at A has three open lines: the tail strands the triangle, the two sides finish,
        // so the chance is 2/3.
        out = open ? sum / open : 0;
        m_memo.emplace(std::move(key), out);
        return true;
    }

    // One random stroke from `at`: whether it traced everything.
    bool walk(int at, Rng& rng)
    {
        m_left = m_times;
        std::vector<const Arc*> open;
        for (int done = 0; done < m_total; ++done) {
            open.clear();
            for (const Arc& a : m_arcs[size_t(at)]) {
                if (a.out && m_left[size_t(a.line)] > 0)
                    open.push_back(&a);
            }
            if (open.empty())
                return false;
            const Arc* pick = open[size_t(rng.below(int(open.size())))];
            --m_left[size_t(pick->line)];
            at = pick->other;
        }
        return true;
    }

private:
    int indexOf(int id) const
    {
        for (size_t i = 0; i < m_index.size(); ++i) {
            if (m_index[i] == id)
                return int(i);
        }
        return -1;
    }

    bool m_valid = true;
    std::vector<int> m_index;
    std::vector<std::vector<Arc>> m_arcs;
    std::vector<char> m_times, m_left;
    int m_total = 0, m_done = 0;
    std::unordered_map<std::string, double> m_memo;
};

// The figure with every line traced twice written out as two lines, for the solver
// that knows only lines traced once.
LevelFigure spelledOut(const LevelFigure& f)
{
    LevelFigure out = f;
    out.lines.clear();
    for (const FigureLine& l : f.lines) {
        for (int k = 0; k < FinishChance::timesOf(l); ++k) {
            FigureLine copy = l;
            copy.twice = false;
            copy.id = int(out.lines.size());
            out.lines.push_back(copy);
        }
    }
    return out;
}

}  // namespace

int FinishChance::timesOf(const FigureLine& line)
{
    return line.twice ? 2 : 1;
}

LevelFigure FinishChance::withoutArrows(const LevelFigure& figure)
{
    LevelFigure out = figure;
    for (FigureLine& l : out.lines)
        l.oneWay = false;
    return out;
}

FinishChance::Result FinishChance::measure(const LevelFigure& figure, int walks, uint64_t seed)
{
    Result r;
    Walker w(figure);
    if (!w.valid())
        return r;
    // Counted out: every dot's chance, the correct starts being those above 0.
    std::vector<double> from(size_t(w.dots()), 0);
    bool exact = true;
    for (int v = 0; v < w.dots() && exact; ++v)
        exact = w.exact(v, from[size_t(v)]);
    if (exact) {
        double sum = 0;
        for (double p : from) {
            if (p > 0) {
                ++r.starts;
                sum += p;
            }
        }
        r.exact = true;
        // In that triangle with a tail, A gives 2/3, D gives 1, and B and C give 0, so the mean
        // over two starts is 5/6.
        r.chance = r.starts ? sum / r.starts : 0;
        return r;
    }
    // Only the search for starts sees doubled lines written out; in the walks such a line stays
    // one choice, not two. The starts go to Walker as dot indexes, so both must number the dots
    // alike.
    MixedTrail trail(spelledOut(figure));
    std::vector<int> starts;
    for (int v = 0; v < trail.dotCount(); ++v) {
        if (!trail.arcs(v).empty() && trail.canFinishFrom(v))
            starts.push_back(v);
    }
    r.starts = int(starts.size());
    // Also keeps the draw below from an empty list and the division from a zero count.
    if (starts.empty() || walks <= 0)
        return r;
    Rng rng(seed);
    int finished = 0;
    for (int k = 0; k < walks; ++k) {
        if (w.walk(starts[size_t(rng.below(int(starts.size())))], rng))
            ++finished;
    }
    r.chance = double(finished) / walks;
    return r;
}
