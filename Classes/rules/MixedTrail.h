#pragma once
// A figure as a graph of two-way and one-way lines, and the question every tool and
// hint asks of it: with some lines already traced and the stroke at some dot, can the
// rest still be traced in one stroke that honours every one-way line, and how?
//
// A stroke over every line is a trail; with one-way lines it exists exactly when the
// two-way lines can be given a direction each so that every dot is left as often as
// it is entered (the start once more, the end once less) and the untraced lines hang
// together with the stroke's dot. Finding such directions is a small flow problem:
// lines are turned along paths from dots left too often to dots entered too often.
// The directions found are kept, so the next question after one more traced line
// usually needs a path or two and not a fresh search; no order of lines is ever
// tried one by one.
//
// A line traced twice is two lines between the same dots here, so the searches need
// no count of passes. Dots are addressed by dense index (the order of the figure's
// dots), lines by their index in that list of passes: the figure's order, a twice
// line's two copies side by side; without twice lines it is the figure's list.
#include <vector>

#include "rules/LevelFigure.h"

class MixedTrail {
public:
    struct Arc {
        int line;   // index into the lines here (see above)
        int other;  // dot index at the far end
    };

    explicit MixedTrail(const LevelFigure& figure);

    // False when a line names a dot the figure lacks; nothing can be traced then.
    bool isValid() const { return m_valid; }
    int dotCount() const { return int(m_arcs.size()); }
    int lineCount() const { return int(m_tail.size()); }
    // -1 when no dot has the id.
    int dotIndex(int dotId) const;
    int dotId(int index) const { return m_dotIds[size_t(index)]; }

    void setTraced(int line, bool traced);
    // Marks one more pass of the figure's line at `figureLine` (its index in the
    // figure's list) traced; false when every pass of it is traced already.
    bool traceFigureLine(int figureLine);
    // The figure's line (its index in the figure's list) a line here is a pass of.
    int figureLine(int line) const { return m_figureLine[size_t(line)]; }
    bool isTraced(int line) const { return m_traced[size_t(line)] != 0; }

    // Every line at a dot, in line order (a line from a dot to itself once).
    const std::vector<Arc>& arcs(int dot) const { return m_arcs[size_t(dot)]; }
    // Whether the stroke at `dot` may trace `line` next: untraced, and not one-way
    // towards `dot`.
    bool canTake(int line, int dot) const;

    // Whether every untraced line can be traced in one stroke from dot `at`. True
    // when no line is left.
    bool canFinishFrom(int at);
    // Dot indices of such a stroke, `at` first; empty when there is none. Prefers
    // lower line indices at every dot, so one figure in one state gives one stroke.
    std::vector<int> finishFrom(int at);

private:
    bool canFinishFrom(int at, bool skipTurning);
    bool oddDotsAllow(int at, int& end) const;
    bool untracedJoined(int at);
    bool orient(int at, int end);
    bool turnPathFrom(int from, std::vector<int>& excess);

    bool m_valid = true;
    std::vector<int> m_dotIds;
    std::vector<std::vector<Arc>> m_arcs;
    std::vector<int> m_ends[2];     // by line: dot index of d1, d2
    std::vector<char> m_oneWay;     // by line
    std::vector<int> m_tail;        // by line: the dot it is currently taken to leave
    std::vector<char> m_traced;     // by line
    std::vector<int> m_figureLine;  // by line: its index in the figure's list
    std::vector<int> m_firstCopy;   // by the figure's line: its first line here
    std::vector<int> m_degree;      // by dot: untraced line ends there (a loop's twice)
    bool m_anyOneWay = false;
    int m_untraced = 0;
    std::vector<int> m_seen, m_queue, m_via;  // scratch of the searches
};
