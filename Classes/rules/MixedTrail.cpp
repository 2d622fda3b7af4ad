#include "rules/MixedTrail.h"

#include <algorithm>

MixedTrail::MixedTrail(const LevelFigure& figure)
{
    m_dotIds.reserve(figure.dots.size());
    for (const FigureDot& d : figure.dots) {
        m_dotIds.push_back(d.id);
    }
    m_arcs.resize(m_dotIds.size());
    m_degree.assign(m_dotIds.size(), 0);
    // A twice line is two lines between the same dots, one after the other.
    const size_t lines = figure.passCount();
    m_ends[0].resize(lines);
    m_ends[1].resize(lines);
    m_oneWay.resize(lines);
    m_tail.resize(lines);
    m_figureLine.resize(lines);
    m_firstCopy.resize(figure.lines.size());
    m_traced.assign(lines, 0);
    m_untraced = int(lines);
    size_t i = 0;
    for (size_t f = 0; f < figure.lines.size(); ++f) {
        const FigureLine& l = figure.lines[f];
        m_firstCopy[f] = int(i);
        const int a = dotIndex(l.d1), b = dotIndex(l.d2);
        for (int copy = 0; copy < l.passes(); ++copy, ++i) {
            m_figureLine[i] = int(f);
            if (a < 0 || b < 0) {
                m_valid = false;
                continue;
            }
            m_ends[0][i] = a;
            m_ends[1][i] = b;
            m_oneWay[i] = l.oneWay ? 1 : 0;
            m_anyOneWay = m_anyOneWay || l.oneWay;
            ++m_degree[size_t(a)];
            ++m_degree[size_t(b)];
            m_tail[i] = a;
            m_arcs[size_t(a)].push_back({int(i), b});
            if (a != b) {
                m_arcs[size_t(b)].push_back({int(i), a});
            }
        }
    }
}

int MixedTrail::dotIndex(int dotId) const
{
    const auto it = std::find(m_dotIds.begin(), m_dotIds.end(), dotId);
    return it == m_dotIds.end() ? -1 : int(it - m_dotIds.begin());
}

void MixedTrail::setTraced(int line, bool traced)
{
    char& flag = m_traced[size_t(line)];
    if (flag != char(traced)) {
        const int change = traced ? -1 : 1;
        m_untraced += change;
        if (m_valid) {
            m_degree[size_t(m_ends[0][size_t(line)])] += change;
            m_degree[size_t(m_ends[1][size_t(line)])] += change;
        }
        flag = char(traced);
    }
}

bool MixedTrail::traceFigureLine(int figureLine)
{
    for (size_t i = size_t(m_firstCopy[size_t(figureLine)]); i < m_figureLine.size() && m_figureLine[i] == figureLine;
         ++i) {
        if (!m_traced[i]) {
            setTraced(int(i), true);
            return true;
        }
    }
    return false;
}

bool MixedTrail::canTake(int line, int dot) const
{
    const size_t i = size_t(line);
    return !m_traced[i] && (m_ends[0][i] == dot || (!m_oneWay[i] && m_ends[1][i] == dot));
}

bool MixedTrail::canFinishFrom(int at)
{
    // Without one-way lines the parity and the reach decide alone.
    return canFinishFrom(at, !m_anyOneWay);
}

bool MixedTrail::canFinishFrom(int at, bool skipTurning)
{
    if (m_untraced == 0) {
        return true;
    }
    int end = at;
    return m_valid && at >= 0 && at < dotCount() && oddDotsAllow(at, end) && untracedJoined(at) &&
           (skipTurning || orient(at, end));
}

// The untraced lines leave 0 or 2 dots with an odd count of lines; with 2, the stroke
// must stand on one of them and ends on the other.
bool MixedTrail::oddDotsAllow(int at, int& end) const
{
    int odd[2] = {-1, -1};
    int oddCount = 0;
    for (int v = 0; v < dotCount(); ++v) {
        if (m_degree[size_t(v)] % 2 && oddCount++ < 2) {
            odd[oddCount - 1] = v;
        }
    }
    if (oddCount == 0) {
        end = at;
        return true;
    }
    if (oddCount == 2 && (odd[0] == at || odd[1] == at)) {
        end = odd[0] == at ? odd[1] : odd[0];
        return true;
    }
    return false;
}

// Every untraced line can be reached from `at` over untraced lines, either way.
bool MixedTrail::untracedJoined(int at)
{
    m_seen.assign(size_t(dotCount()), 0);
    m_queue.assign(1, at);
    m_seen[size_t(at)] = 1;
    int twiceMet = 0;  // each line is met from both its ends, a loop twice from its one
    while (!m_queue.empty()) {
        const int v = m_queue.back();
        m_queue.pop_back();
        for (const Arc& a : m_arcs[size_t(v)]) {
            if (m_traced[size_t(a.line)]) {
                continue;
            }
            twiceMet += a.other == v ? 2 : 1;
            if (!m_seen[size_t(a.other)]) {
                m_seen[size_t(a.other)] = 1;
                m_queue.push_back(a.other);
            }
        }
    }
    return twiceMet == 2 * m_untraced;
}

// Turns two-way lines until every dot is left as often as entered, `at` once more
// and `end` once less (or both evenly when they are one dot).
bool MixedTrail::orient(int at, int end)
{
    std::vector<int> excess(size_t(dotCount()), 0);  // times left minus times entered, minus the need
    for (int i = 0; i < lineCount(); ++i) {
        if (m_traced[size_t(i)]) {
            continue;
        }
        const int tail = m_tail[size_t(i)];
        const int head = tail == m_ends[0][size_t(i)] ? m_ends[1][size_t(i)] : m_ends[0][size_t(i)];
        ++excess[size_t(tail)];
        --excess[size_t(head)];
    }
    if (at != end) {
        --excess[size_t(at)];
        ++excess[size_t(end)];
    }
    for (int v = 0; v < dotCount(); ++v) {
        while (excess[size_t(v)] > 0) {
            if (!turnPathFrom(v, excess)) {
                return false;
            }
        }
    }
    return true;
}

// Finds a path of untraced two-way lines, each taken the way it now points, from `from`
// to a dot entered too often, and turns every line on it: `from` is left twice less
// and the far dot entered twice less. No such path means no turning can ever balance
// `from`: every line out of the dots it reaches already points in.
bool MixedTrail::turnPathFrom(int from, std::vector<int>& excess)
{
    m_via.assign(size_t(dotCount()), -1);  // the line a dot was reached by
    m_seen.assign(size_t(dotCount()), 0);
    m_queue.assign(1, from);
    m_seen[size_t(from)] = 1;
    int target = -1;
    for (size_t q = 0; q < m_queue.size() && target < 0; ++q) {
        const int v = m_queue[q];
        for (const Arc& a : m_arcs[size_t(v)]) {
            const size_t i = size_t(a.line);
            if (m_traced[i] || m_oneWay[i] || a.other == v || m_tail[i] != v || m_seen[size_t(a.other)]) {
                continue;
            }
            m_seen[size_t(a.other)] = 1;
            m_via[size_t(a.other)] = a.line;
            if (excess[size_t(a.other)] < 0) {
                target = a.other;
                break;
            }
            m_queue.push_back(a.other);
        }
    }
    if (target < 0) {
        return false;
    }
    for (int v = target; v != from;) {
        const size_t i = size_t(m_via[size_t(v)]);
        m_tail[i] = v;
        v = m_ends[0][i] == v ? m_ends[1][i] : m_ends[0][i];
    }
    excess[size_t(from)] -= 2;
    excess[size_t(target)] += 2;
    return true;
}

std::vector<int> MixedTrail::finishFrom(int at)
{
    // The walk follows the lines as they point, so they are turned even without
    // one-way lines.
    if (!canFinishFrom(at, false)) {
        return {};
    }
    // Hierholzer's walk over the lines as they now point; each dot remembers how far
    // into its list it has looked, so the walk is linear in the number of lines.
    std::vector<char> used = m_traced;
    std::vector<size_t> next(size_t(dotCount()), 0);
    std::vector<int> stack{at}, path;
    while (!stack.empty()) {
        const int v = stack.back();
        const std::vector<Arc>& arcs = m_arcs[size_t(v)];
        size_t& k = next[size_t(v)];
        while (k < arcs.size() && (used[size_t(arcs[k].line)] || m_tail[size_t(arcs[k].line)] != v)) {
            ++k;
        }
        if (k == arcs.size()) {
            path.push_back(v);
            stack.pop_back();
        } else {
            used[size_t(arcs[k].line)] = 1;
            stack.push_back(arcs[k].other);
        }
    }
    if (path.size() != size_t(m_untraced) + 1) {
        return {};
    }
    std::reverse(path.begin(), path.end());
    return path;
}
