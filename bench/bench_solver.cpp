// The solver at the size bound a level may have (65 dots, 260 lines): a whole stroke,
// the dots it may start at, and the question a hint asks in the middle of a stroke
// (can the rest still be finished, and how), with half the lines one-way and with
// none. The figure is four rings round the 65 dots (each dot joined to the next 1, 2,
// 3 and 4 dots on), every dot with eight lines; the rings point one way round, half
// their lines are made one-way and the other half two-way with their ends in a random
// order, so the solver has to find the directions itself. The worst case is a figure
// no stroke can trace, where every dot is tried as a start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "rules/EulerSolver.h"
#include "rules/LevelLimits.h"
#include "rules/MixedTrail.h"

namespace {

LevelFigure ringsAtTheBound(bool oneWay)
{
    std::mt19937 rng(65);
    LevelFigure f;
    const int n = kDralMaxLevelDots;
    for (int i = 0; i < n; ++i)
        f.dots.push_back({i, float(i % 8) * 70, float(i / 8) * 70});
    for (int step = 1; int(f.lines.size()) < kDralMaxLevelLines; ++step) {
        for (int i = 0; i < n && int(f.lines.size()) < kDralMaxLevelLines; ++i) {
            FigureLine l{int(f.lines.size()), i, (i + step) % n, oneWay && rng() % 2 == 0};
            if (!l.oneWay && rng() % 2)
                std::swap(l.d1, l.d2);
            f.lines.push_back(l);
        }
    }
    return f;
}

// The same rings with every line one-way and one of them turned: one dot is left
// twice too often and another entered twice too often, so no stroke exists.
LevelFigure blockedAtTheBound()
{
    LevelFigure f = ringsAtTheBound(false);
    for (FigureLine& l : f.lines) {
        const int step = l.id / kDralMaxLevelDots + 1, from = l.id % kDralMaxLevelDots;
        l = {l.id, from, (from + step) % kDralMaxLevelDots, true};
    }
    std::swap(f.lines[7].d1, f.lines[7].d2);
    return f;
}

// Half of a stroke traced: its lines and the dot it stands on.
struct Midway {
    std::vector<int> traced;
    int at = 0;
};

Midway halfOf(const LevelFigure& f)
{
    const std::vector<int> stroke = EulerSolver::solve(f);
    Midway m;
    const size_t half = stroke.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        for (const FigureLine& l : f.lines) {
            if (((l.d1 == stroke[i] && l.d2 == stroke[i + 1]) || (l.d2 == stroke[i] && l.d1 == stroke[i + 1])) &&
                std::find(m.traced.begin(), m.traced.end(), l.id) == m.traced.end()) {
                m.traced.push_back(l.id);
                break;
            }
        }
    }
    m.at = stroke[half];
    return m;
}

void BM_Solve(benchmark::State& state)
{
    const LevelFigure f = ringsAtTheBound(state.range(0) != 0);
    size_t length = 0;
    for (auto _ : state) {
        const std::vector<int> stroke = EulerSolver::solve(f);
        length = stroke.size();
        benchmark::DoNotOptimize(stroke.data());
    }
    if (length != f.lines.size() + 1)
        state.SkipWithError("no stroke found");
}

void BM_StartDots(benchmark::State& state)
{
    const LevelFigure f = ringsAtTheBound(state.range(0) != 0);
    size_t starts = 0;
    for (auto _ : state) {
        starts = EulerSolver::startDots(f).size();
        benchmark::DoNotOptimize(starts);
    }
    state.counters["starts"] = double(starts);
}

void BM_FinishFromMidway(benchmark::State& state)
{
    const LevelFigure f = ringsAtTheBound(state.range(0) != 0);
    const Midway m = halfOf(f);
    size_t rest = 0;
    for (auto _ : state) {
        rest = EulerSolver::finish(f, m.traced, m.at).size();
        benchmark::DoNotOptimize(rest);
    }
    if (rest != f.lines.size() - m.traced.size() + 1)
        state.SkipWithError("the half stroke could not be finished");
}

// What a hint asks at every untraced line out of the stroke's end: does taking it
// still finish? One trail kept across the questions, as the difficulty measure does.
void BM_EveryNextLineAtMidway(benchmark::State& state)
{
    const LevelFigure f = ringsAtTheBound(state.range(0) != 0);
    const Midway m = halfOf(f);
    MixedTrail trail(f);
    for (int id : m.traced)
        trail.setTraced(id, true);  // ids are indices here
    const int at = trail.dotIndex(m.at);
    int good = 0;
    for (auto _ : state) {
        good = 0;
        for (const MixedTrail::Arc& a : trail.arcs(at)) {
            if (!trail.canTake(a.line, at))
                continue;
            trail.setTraced(a.line, true);
            good += trail.canFinishFrom(a.other) ? 1 : 0;
            trail.setTraced(a.line, false);
        }
        benchmark::DoNotOptimize(good);
    }
    state.counters["finishing"] = double(good);
}

void BM_NoStrokeExists(benchmark::State& state)
{
    const LevelFigure f = blockedAtTheBound();
    size_t starts = 1;
    for (auto _ : state) {
        starts = EulerSolver::startDots(f).size();
        benchmark::DoNotOptimize(starts);
    }
    if (starts != 0)
        state.SkipWithError("the blocked figure has a start");
}

}  // namespace

// Argument 1: half the lines one-way; 0: every line two-way.
BENCHMARK(BM_Solve)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartDots)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FinishFromMidway)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryNextLineAtMidway)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoStrokeExists)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::printf("figure at the size bound: %d dots, %d lines\n", kDralMaxLevelDots, kDralMaxLevelLines);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
