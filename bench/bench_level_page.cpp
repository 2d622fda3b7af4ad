// The level page at three category sizes (150 levels, as the game ships a category,
// 1,000 and 10,000), headless at 720x1280 with the software renderer. For each size it
// measures what tapping a category costs: the processor time of the tap (the page made
// and pushed with the main menu's fade) and of the 1.5 s of game time that follow (90
// passes of the game's loop, which draws a frame only when something changed; and once
// more with a renderer that fills no pixels, so that the software renderer's filling
// does not hide the page's own work), the time from making the page to its first frame
// on screen, the heap that page holds once shown and the nodes of its tree, the cost of
// one frame at rest (step + draw) and the time to tear the page down again (pop, step).
// Each figure is the median of several rounds; the ratios against the 150-level page
// are printed at the end.
//
// Goal: the 10,000-level page within 1.2x of the 150-level one in processor time, time
// to the first frame and frame cost, and in memory within 1.2x or at most 16 MiB added.
// The teardown is printed beside them (it was quadratic in the number of touch
// handlers once).
#include <stdlib.h>
#include <time.h>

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
#include "engine/Transition.h"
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
// The game time after the tap that counts: the fade in and the page at rest.
const int kFramesAfterTap = 90;
const float kFadeSeconds = 0.6f;  // the main menu's push

// A renderer that fills no pixels: the frames of a tap cost then what the game's own
// work costs (steps, the tree's visit, text and images), as where a GPU draws them.
class NoPixels : public engine::Renderer {
public:
    void beginFrame(const engine::Rgba&) override { m_clips.clear(); }
    void drawTriangles(engine::Texture*, const engine::Vertex*, int, const int*, int) override {}
    void pushClip(const engine::Rect& rect) override
    {
        engine::Rect clip = rect;
        if (!m_clips.empty()) {
            const engine::Rect& outer = m_clips.back();
            const float x0 = std::max(clip.getMinX(), outer.getMinX()), y0 = std::max(clip.getMinY(), outer.getMinY());
            const float x1 = std::min(clip.getMaxX(), outer.getMaxX()), y1 = std::min(clip.getMaxY(), outer.getMaxY());
            clip = engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
        m_clips.push_back(clip);
    }
    void popClip() override
    {
        if (!m_clips.empty())
            m_clips.pop_back();
    }
    bool currentClip(engine::Rect& out) const override
    {
        if (m_clips.empty())
            return false;
        out = m_clips.back();
        return true;
    }
    void endFrame() override {}

private:
    std::vector<engine::Rect> m_clips;
};

// Nodes in a tree, its root included.
int countNodes(const engine::Node* node)
{
    int count = 1;
    for (const engine::Node* child : node->getChildren())
        count += countNodes(child);
    return count;
}

// Processor time of the whole process (every thread), in ms.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    int levels = 0;
    double tapCpuMs = 0;    // processor time: the tap's push and 1.5 s of game time after it
    double ownCpuMs = 0;    // the same, drawn by a renderer that fills no pixels
    int framesDrawn = 0;    // of those 90 passes
    int nodes = 0;          // in the scene of the shown page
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
    NoPixels noPixels;
    std::vector<double> taps, owns, builds, heaps, frames, teardowns;
    for (int round = 0; round < rounds(); ++round) {
        // As the main menu's category button does it, then the frames of the next 1.5 s.
        const double cpuStart = cpuMs();
        d->pushScene(engine::FadeTransition::create(kFadeSeconds, DralLevelPage::scene(1), engine::Rgb(0, 0, 0)));
        int drawn = 0;
        for (int i = 0; i < kFramesAfterTap; ++i)
            drawn += world.pass() ? 1 : 0;
        f.framesDrawn = drawn;
        taps.push_back(cpuMs() - cpuStart);
        d->popScene();
        d->step(0);

        // The same without filling pixels, in the loop's order: a step, then a frame when
        // something changed.
        const double ownStart = cpuMs();
        d->pushScene(engine::FadeTransition::create(kFadeSeconds, DralLevelPage::scene(1), engine::Rgb(0, 0, 0)));
        for (int i = 0; i < kFramesAfterTap; ++i) {
            d->step(kFrame);
            if (d->isDirty())
                d->drawScene(&noPixels);
        }
        owns.push_back(cpuMs() - ownStart);
        d->popScene();
        d->step(0);

        const size_t before = bench::heapInUse();
        auto start = bench::Clock::now();
        d->pushScene(DralLevelPage::scene(1));
        d->step(0);
        world.drawFrame();
        builds.push_back(bench::msSince(start));
        f.nodes = countNodes(d->getCurrentScene());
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
    f.tapCpuMs = bench::median(taps);
    f.ownCpuMs = bench::median(owns);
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
    // The 150-level page twice: the first round warms caches up.
    for (int levels : {150, 150, 1000, 10000})
        all.push_back(measure(world, levels));
    all.erase(all.begin());

    std::printf("level page at %dx%d, medians of %d rounds (%d frames each)\n", kWidth, kHeight, rounds(),
                kFramesPerRound);
    std::printf("%8s %12s %8s %12s %12s %12s %8s %12s %14s\n", "levels", "tap cpu ms", "drawn", "no pixels", "build ms",
                "heap MiB", "nodes", "frame ms", "teardown ms");
    for (const Figures& f : all)
        std::printf("%8d %12.2f %8d %12.2f %12.2f %12.2f %8d %12.3f %14.2f\n", f.levels, f.tapCpuMs, f.framesDrawn,
                    f.ownCpuMs, f.buildMs, f.heapMiB, f.nodes, f.frameMs, f.teardownMs);
    const Figures& small = all[0];
    for (size_t i = 1; i < all.size(); ++i) {
        const Figures& big = all[i];
        std::printf("%d levels against 150:\n", big.levels);
        bench::printRatio("tap + 1.5 s, processor ms", big.tapCpuMs, small.tapCpuMs, 1.2);
        bench::printRatio("  the same, no pixels filled", big.ownCpuMs, small.ownCpuMs, 1.2);
        bench::printRatio("build (tap to page shown) ms", big.buildMs, small.buildMs, 1.2);
        bench::printRatio("frame ms", big.frameMs, small.frameMs, 1.2);
        const double heapRatio = small.heapMiB > 0 ? big.heapMiB / small.heapMiB : 0;
        std::printf("  %-28s %8.2f / %8.2f = %6.2f  (goal <= 1.2 or <= 16 MiB: %s)\n", "heap MiB", big.heapMiB,
                    small.heapMiB, heapRatio, heapRatio <= 1.2 || big.heapMiB <= 16 ? "met" : "NOT met");
    }
    return 0;
}
