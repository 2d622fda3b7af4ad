// The level list of design mode at 60 and 10,000 levels in the category it opens on,
// headless at 720x1280 with the software renderer. For each size: the time from making
// the page to its first frame, the heap the shown page holds, one frame at rest, one
// frame of scrolling (a finger moving 10 px a frame, step and draw), and how many row
// cells exist after the scroll. Each figure is the median of several rounds; the
// ratios against the 60-level list are printed at the end.
//
// Goal: the 10,000-level list opens and scrolls within 1.2x of the 60-level one, with
// the same number of cells (only the rows in view are made, and they are reused).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "BenchPack.h"
#include "HeadlessWorld.h"
#include "editor/DralListPage.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/ListView.h"
#include "engine/TouchRouter.h"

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
const int kScrollFrames = 60;

struct Figures {
    int levels = 0;
    double buildMs = 0;   // make the page, put it on stage, draw its first frame
    double heapMiB = 0;   // heap the shown page holds
    double frameMs = 0;   // one step and draw at rest
    double scrollMs = 0;  // one finger move, step and draw while scrolling
    double cells = 0;     // row cells in existence after the scroll (shown and queued)
};

void round(HeadlessWorld& world, std::vector<double> out[5])
{
    engine::Theatre* d = engine::Theatre::shared();
    const size_t before = bench::heapInUse();
    auto start = bench::Clock::now();
    d->pushScene(DralListPage::scene());
    d->step(0);
    world.drawFrame();
    out[0].push_back(bench::msSince(start));
    out[1].push_back(double(bench::heapInUse()) - double(before));

    for (int i = 0; i < kFramesPerRound; ++i) {
        auto frameStart = bench::Clock::now();
        d->step(kFrame);
        world.drawFrame();
        out[2].push_back(bench::msSince(frameStart));
    }

    engine::TouchRouter* touches = d->getTouchRouter();
    touches->handleTouchDown(0, 360, 1200);
    for (int i = 1; i <= kScrollFrames; ++i) {
        auto frameStart = bench::Clock::now();
        touches->handleTouchMove(0, 360, 1200 - 10.0f * i);
        d->step(kFrame);
        world.drawFrame();
        out[3].push_back(bench::msSince(frameStart));
    }
    touches->handleTouchUp(0, 360, 1200 - 10.0f * kScrollFrames);
    auto* page = dynamic_cast<DralListPage*>(d->getCurrentScene()->getChildren().front());
    engine::ListView* table = page ? page->getListView() : nullptr;
    out[4].push_back(table ? double(table->shownCellCount() + table->spareCellCount()) : 0);

    d->popScene();
    d->step(0);
}

Figures measure(HeadlessWorld& world, int levels)
{
    Figures f;
    f.levels = levels;
    static int made = 0;
    const std::string dir = world.root() + "pack" + std::to_string(++made) + "-" + std::to_string(levels) + "/";
    fs::create_directories(dir);
    // The list opens on the second category, 2: it holds `levels` levels.
    if (!bench::makePack(dir + "dral_0_2.db", levels, 2, 1)) {
        return f;
    }
    bench::loadPack(dir);

    std::vector<double> figures[5];
    for (int r = 0; r < rounds(); ++r) {
        round(world, figures);
    }
    f.buildMs = bench::median(figures[0]);
    f.heapMiB = bench::median(figures[1]) / (1024.0 * 1024.0);
    f.frameMs = bench::median(figures[2]);
    f.scrollMs = bench::median(figures[3]);
    f.cells = bench::median(figures[4]);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    HeadlessWorld world(kWidth, kHeight);
    if (!world.ready()) {
        return 1;
    }
    engine::Theatre* d = engine::Theatre::shared();
    d->runFirstScene(engine::Scene::create());
    d->step(0);

    std::vector<Figures> all;
    // The 60-level list first and again: the first round warms caches up.
    for (int levels : {60, 60, 10000}) {
        all.push_back(measure(world, levels));
    }
    all.erase(all.begin());

    std::printf("level list at %dx%d, medians of %d rounds (%d frames at rest, %d scrolling)\n", kWidth, kHeight,
                rounds(), kFramesPerRound, kScrollFrames);
    std::printf("%8s %12s %12s %12s %12s %8s\n", "levels", "build ms", "heap MiB", "frame ms", "scroll ms", "cells");
    for (const Figures& f : all) {
        std::printf("%8d %12.2f %12.2f %12.3f %12.3f %8.0f\n", f.levels, f.buildMs, f.heapMiB, f.frameMs, f.scrollMs,
                    f.cells);
    }
    const Figures& small = all[0];
    const Figures& big = all[1];
    std::printf("%d levels against 60:\n", big.levels);
    bench::printRatio("build (page to first frame) ms", big.buildMs, small.buildMs, 1.2);
    bench::printRatio("frame at rest ms", big.frameMs, small.frameMs, 1.2);
    bench::printRatio("scrolling frame ms", big.scrollMs, small.scrollMs, 1.2);
    bench::printRatio("row cells", big.cells, small.cells, 1.0);
    return 0;
}
