// What a hint costs: StrokeHint (the solver the tools use) on every shipped level and
// on a level at the size bound (65 dots, 260 lines: each dot joined to the four next
// ones on either side round a ring, so every dot has eight lines), once with two-way
// lines only and once with half of them one-way. For each level it
// times the hint for the empty stroke, for every stroke along one solution (the next
// line of a finish), and for seeded random strokes run into a dead end (the steps to
// undo, the costliest case: the solver runs once for every step taken back), and the
// dead-end test the game makes after every step.
//
// Goal: every hint well under a frame (16.7 ms): the slowest at most 1 ms.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchPack.h"
#include "BenchSmoke.h"
#include "data/DralLevel.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/platform/Log.h"
#include "rules/EulerSolver.h"
#include "rules/LevelFigure.h"
#include "rules/LevelLimits.h"
#include "rules/StrokeHint.h"

namespace fs = std::filesystem;

namespace {

const int kDeadEnds = 20;    // random strokes into a dead end, a level (2 in a smoke run)
const int kRuns = 5;         // each figure is the fastest of this many runs (1 in a smoke run)
const int kSmokeLevels = 3;  // levels a category in a smoke run

struct Timings {
    std::vector<double> hintUs;   // StrokeHint::forStroke
    std::vector<double> checkUs;  // StrokeHint::canFinish
    int deadEnds = 0;
    int mostStepsBack = 0;
};

// The fastest of a few runs of `work`, in microseconds: the machine is shared, and a
// run the scheduler interrupted says nothing about the hint.
template <typename Work>
double fastestUs(Work work)
{
    double best = 0;
    for (int run = 0; run < bench::rounds(kRuns); ++run) {
        const auto start = bench::Clock::now();
        work();
        const double us = bench::msSince(start) * 1000;
        best = run == 0 ? us : std::min(best, us);
    }
    return best;
}

void timeHint(const LevelFigure& f, const std::vector<int>& dots, const std::vector<int>& lines, Timings& t,
              StrokeHint* out)
{
    StrokeHint hint;
    t.hintUs.push_back(fastestUs([&] { hint = StrokeHint::forStroke(f, dots, lines); }));
    if (out)
        *out = hint;
    t.checkUs.push_back(fastestUs([&] { (void)StrokeHint::canFinish(f, dots, lines); }));
}

int lineBetween(const LevelFigure& f, int a, int b)
{
    for (const FigureLine& l : f.lines)
        if ((l.d1 == a && l.d2 == b) || (l.d1 == b && l.d2 == a))
            return l.id;
    return -1;
}

// A random stroke by the game's rules until it is stuck: often long past the step
// that made it unfinishable.
void runIntoDeadEnd(const LevelFigure& f, std::mt19937& rng, Timings& t)
{
    if (f.dots.empty())
        return;
    std::vector<int> dots{f.dots[rng() % f.dots.size()].id}, lines;
    while (lines.size() < f.lines.size()) {
        std::vector<std::pair<int, int>> steps;  // line, dot
        for (const FigureLine& l : f.lines) {
            const int other = l.d1 == dots.back() ? l.d2 : l.d2 == dots.back() ? l.d1 : -1;
            if (other >= 0 && other != dots.back() && l.leavesFrom(dots.back()) &&
                lineBetween(f, dots.back(), other) == l.id &&
                std::find(lines.begin(), lines.end(), l.id) == lines.end())
                steps.push_back({l.id, other});
        }
        if (steps.empty())
            break;
        const auto [line, dot] = steps[rng() % steps.size()];
        lines.push_back(line);
        dots.push_back(dot);
    }
    StrokeHint hint;
    timeHint(f, dots, lines, t, &hint);
    if (hint.kind == StrokeHint::Kind::Undo) {
        ++t.deadEnds;
        t.mostStepsBack = std::max(t.mostStepsBack, hint.undoSteps);
    }
}

void measure(const LevelFigure& f, std::mt19937& rng, Timings& t)
{
    const std::vector<int> solution = EulerSolver::solve(f);
    timeHint(f, {}, {}, t, nullptr);
    std::vector<int> dots, lines;
    for (size_t i = 0; i + 1 < solution.size(); ++i) {
        dots.push_back(solution[i]);
        if (i > 0)
            lines.push_back(lineBetween(f, solution[i - 1], solution[i]));
        timeHint(f, dots, lines, t, nullptr);
    }
    for (int k = 0; k < (bench::smokeRun() ? 2 : kDeadEnds); ++k)
        runIntoDeadEnd(f, rng, t);
}

// `oneWay`: the lines to the next and the second next dot are one-way, round the ring
// (every dot is then entered as often as it is left, so a stroke still exists).
LevelFigure ringAtTheBound(bool oneWay)
{
    LevelFigure f;
    const int n = kDralMaxLevelDots;
    for (int i = 0; i < n; ++i)
        f.dots.push_back({i, float(i % 8) * 70 + 40, float(i / 8) * 65 + 40});
    int id = 0;
    for (int reach = 1; reach <= 4; ++reach)
        for (int i = 0; i < n; ++i)
            f.lines.push_back({id++, i, (i + reach) % n, oneWay && reach <= 2});
    return f;
}

void report(const char* what, int levels, Timings& t)
{
    const double worst = t.hintUs.empty() ? 0 : *std::max_element(t.hintUs.begin(), t.hintUs.end());
    const double worstCheck = t.checkUs.empty() ? 0 : *std::max_element(t.checkUs.begin(), t.checkUs.end());
    std::printf(
        "  %-26s %3d levels, %6zu hints: median %7.2f us, slowest %8.2f us; dead-end test median %6.2f us, "
        "slowest %8.2f us; %d dead ends, up to %d steps back\n",
        what, levels, t.hintUs.size(), bench::median(t.hintUs), worst, bench::median(t.checkUs), worstCheck, t.deadEnds,
        t.mostStepsBack);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    engine::setLogToStderr(false);
    char pattern[] = "/tmp/onestroke-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string root = std::string(pattern) + "/";
    const std::string shipped = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
    std::error_code error;
    fs::copy_file(shipped, root + "dral_0_2.db", error);
    if (error) {
        std::printf("the shipped pack %s is not built yet\n", shipped.c_str());
        return 1;
    }
    bench::loadPack(root);

    std::mt19937 rng(20);
    std::printf("hints by the solver, %d random dead ends a level, each time the fastest of %d runs\n", kDeadEnds,
                kRuns);
    double worst = 0;
    const struct {
        int catid;
        const char* name;
    } categories[] = {{1, "classic"}, {2, "normal"}, {4, "hard"}};
    for (const auto& c : categories) {
        Timings t;
        int levels = 0;
        for (int i = 0; DralLevel* level = LevelManager::sharedManager()->getLevelWithIndex(c.catid, i); ++i) {
            if (bench::smokeRun() && i >= kSmokeLevels)
                break;
            measure(level->figure(), rng, t);
            ++levels;
        }
        report(c.name, levels, t);
        worst = std::max(worst, *std::max_element(t.hintUs.begin(), t.hintUs.end()));
    }
    for (bool oneWay : {false, true}) {
        Timings bound;
        for (int round = 0; round < bench::rounds(5); ++round)
            measure(ringAtTheBound(oneWay), rng, bound);
        report(oneWay ? "size bound, half one-way" : "size bound (65 dots, 260)", 1, bound);
        worst = std::max(worst, *std::max_element(bound.hintUs.begin(), bound.hintUs.end()));
    }
    std::printf("slowest hint %.3f ms of a 16.7 ms frame (goal <= 1 ms: %s)\n", worst / 1000,
                worst <= 1000 ? "met" : "NOT met");
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    fs::remove_all(root, error);
    return 0;
}
