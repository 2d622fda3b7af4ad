// Cost of a big figure's life on the action runner: N nodes under one layer, each
// fading in after a delay as the game page's dots and lines do, one step of the
// theatre, then the layer freed with every node (each node's destructor removes its
// actions). The time per node should stay flat as N grows; the ratio of the largest
// to the smallest N per node is printed last (1 is linear, N2/N1 would be quadratic).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "BenchSmoke.h"
#include "engine/ActionRunner.h"
#include "engine/Actions.h"
#include "engine/ReleasePool.h"
#include "engine/Theatre.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/platform/Log.h"

namespace {

std::map<long, double> s_nanosPerNode;

void buildRunAndFree(long count)
{
    engine::Layer* layer = engine::Layer::create();
    layer->retain();
    for (long i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();
        node->setOpacity(0);
        layer->addChild(node);
        node->startAction(
            engine::Sequence::create({engine::Delay::create(0.001f * float(i % 600)), engine::FadeIn::create(0.18f)}));
    }
    engine::Theatre::shared()->getActionRunner()->step(1.0f / 60);
    layer->release();
    engine::ReleasePool::shared()->drain();
}

void BM_BigFigureLifetime(benchmark::State& state)
{
    engine::setLogToStderr(false);
    const long count = state.range(0);
    for (auto _ : state)
        buildRunAndFree(count);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_node"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BigFigureLifetime)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const long count = std::stol(run.run_name.args);
            s_nanosPerNode[count] = run.GetAdjustedRealTime() * 1e6 / double(count);  // ms → ns
        }
    }
};

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    std::vector<char*> args = bench::libraryArguments(argc, argv);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (s_nanosPerNode.size() >= 2) {
        const auto first = *s_nanosPerNode.begin();
        const auto last = *s_nanosPerNode.rbegin();
        std::printf("per node: %.0f ns at %ld nodes, %.0f ns at %ld nodes: ratio %.2f (linear: 1, quadratic: %.0f)\n",
                    first.second, first.first, last.second, last.first, last.second / first.second,
                    double(last.first) / double(first.first));
    }
    benchmark::Shutdown();
    return 0;
}
