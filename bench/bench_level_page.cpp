// The level page at three category sizes (60, 1,000 and 10,000 levels), headless at
// 720x1280 with the software renderer. For each size it measures what tapping a
// category costs: the time from making the page to its first frame on screen, the heap
// that page holds once shown, the cost of one frame at rest (step + draw) and the time
// to tear the page down again (pop, step). Each figure is the median of several
// rounds; the ratios against the 60-level page are printed at the end.
//
// Goal: the 10,000-level page within 1.2x of the 60-level one in time and frame cost,
// and in memory within 1.2x or at most 16 MiB added. The teardown is printed beside
// them (it was quadratic in the number of touch handlers once).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "data/LevelManager.h"
#include "data/SqliteDB.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "BenchPack.h"
#include "HeadlessWorld.h"
#include "select/DralLevelPage.h"

namespace fs = std::filesystem;

namespace {

const int kWidth = 720, kHeight = 1280;
const float kFrame = 1.0f / 60;
const int kRounds = 7;

// kRounds, or 1 in a smoke run.
int rounds()
{
    return bench::rounds(kRounds);
}

const int kFramesPerRound = 30;

struct Figures {
    int levels = 0;
    double buildMs = 0;     // make the page, put it on stage, draw its first frame
    double heapMiB = 0;     // heap the shown page holds
    double frameMs = 0;     // one step and draw at rest
    double teardownMs = 0;  // pop and the step that destroys it
};

Figures measure(HeadlessWorld& world, int levels)
{
    Figures f;
    f.levels = levels;
    static int made = 0;
    const std::string dir = world.root() + "pack" + std::to_string(++made) + "-" + std::to_string(levels) + "/";
    fs::create_directories(dir);
    // Category 1 with 30 levels open, so every size opens on its second page (levels 21
    // to 40) and draws the same numbers.
    if (!bench::makePack(dir + "dral_0_2.db", levels, 1, 30))
        return f;
    bench::loadPack(dir);

    engine::Theatre* d = engine::Theatre::shared();
    std::vector<double> builds, heaps, frames, teardowns;
    for (int round = 0; round < rounds(); ++round) {
        const size_t before = bench::heapInUse();
        auto start = bench::Clock::now();
        d->pushScene(DralLevelPage::scene(1));
        d->step(0);
        world.drawFrame();
        builds.push_back(bench::msSince(start));
        heaps.push_back(double(bench::heapInUse()) - double(before));

        for (int i = 0; i < kFramesPerRound; ++i) {
            auto frameStart = bench::Clock::now();
            d->step(kFrame);
            world.drawFrame();
            frames.push_back(bench::msSince(frameStart));
        }

        start = bench::Clock::now();
        d->popScene();
        d->step(0);
        teardowns.push_back(bench::msSince(start));
    }
    f.buildMs = bench::median(builds);
    f.heapMiB = bench::median(heaps) / (1024.0 * 1024.0);
    f.frameMs = bench::median(frames);
    f.teardownMs = bench::median(teardowns);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    HeadlessWorld world(kWidth, kHeight);
    if (!world.ready())
        return 1;
    engine::Theatre* d = engine::Theatre::shared();
    // Under the level page lies an empty first scene, as the main menu would lie there.
    d->runFirstScene(engine::Scene::create());
    d->step(0);

    std::vector<Figures> all;
    // The 60-level page first and again at the end: the first round warms caches up.
    for (int levels : {60, 60, 1000, 10000})
        all.push_back(measure(world, levels));
    all.erase(all.begin());

    std::printf("level page at %dx%d, medians of %d rounds (%d frames each)\n", kWidth, kHeight, rounds(),
                kFramesPerRound);
    std::printf("%8s %12s %12s %12s %14s\n", "levels", "build ms", "heap MiB", "frame ms", "teardown ms");
    for (const Figures& f : all)
        std::printf("%8d %12.2f %12.2f %12.3f %14.2f\n", f.levels, f.buildMs, f.heapMiB, f.frameMs, f.teardownMs);
    const Figures& small = all[0];
    for (size_t i = 1; i < all.size(); ++i) {
        const Figures& big = all[i];
        std::printf("%d levels against 60:\n", big.levels);
        bench::printRatio("build (tap to page shown) ms", big.buildMs, small.buildMs, 1.2);
        bench::printRatio("frame ms", big.frameMs, small.frameMs, 1.2);
        const double heapRatio = small.heapMiB > 0 ? big.heapMiB / small.heapMiB : 0;
        std::printf("  %-28s %8.2f / %8.2f = %6.2f  (goal <= 1.2 or <= 16 MiB: %s)\n", "heap MiB", big.heapMiB,
                    small.heapMiB, heapRatio, heapRatio <= 1.2 || big.heapMiB <= 16 ? "met" : "NOT met");
    }
    return 0;
}
