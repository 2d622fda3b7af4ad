// What a page standing still costs a second: the processor time of 60 host frames
// (one theatre step of 1/60 s each, then draw and present) headless at 720x1280,
// once drawing every frame as the loop did before and once drawing only when the
// theatre says the tree changed, as the host does now. For the game page of the
// first classic level at rest (nothing touched, its fade-in over) and for the main
// menu, whose rain changes every frame. Medians of several seconds each.
//
// Goal: the idle game page at most a tenth of what it cost drawing every frame; the
// main menu unchanged: still drawn every frame, so its cost stays (ratio about 1).
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "HeadlessWorld.h"
#include "game/DralGamePage.h"
#include "select/DralMenuPage.h"

namespace {

const int kWidth = 720, kHeight = 1280;
const float kFrame = 1.0f / 60;
const int kSeconds = 9;

// kSeconds, or 1 in a smoke run.
int seconds()
{
    return bench::rounds(kSeconds);
}

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

enum class Drawing {
    EveryFrame,    // the loop before
    WhenChanged,   // headless now
    WindowRefresh  // in a window now: when changed, and once a second whatever happens
};

struct Mode {
    explicit Mode(Drawing d) : drawing(d) {}
    Drawing drawing;
    int sinceDraw = 0;
    int drawn = 0;
    std::vector<double> seconds;  // processor ms of each second
};

// One second (60 frames) in the given mode.
void runSecond(engine::Backend& backend, Mode& mode)
{
    engine::Theatre* d = engine::Theatre::shared();
    const double start = cpuMs();
    for (int f = 0; f < 60; ++f) {
        d->step(kFrame);
        ++mode.sinceDraw;
        const bool draw = mode.drawing == Drawing::EveryFrame || d->isDirty() ||
                          (mode.drawing == Drawing::WindowRefresh && mode.sinceDraw >= 60);
        if (draw) {
            d->drawScene(backend.renderer());
            backend.present();
            ++mode.drawn;
            mode.sinceDraw = 0;
        }
    }
    mode.seconds.push_back(cpuMs() - start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void settle(engine::Backend& backend, float seconds)
{
    engine::Theatre* d = engine::Theatre::shared();
    for (int i = 0; i < int(seconds * 60); ++i) {
        d->step(kFrame);
        d->drawScene(backend.renderer());
    }
}

// The three ways of drawing take turns second by second, so a busy spell of the
// machine hits them alike.
void report(const char* page, engine::Backend& backend, bool idle)
{
    Mode modes[] = {Mode(Drawing::EveryFrame), Mode(Drawing::WhenChanged), Mode(Drawing::WindowRefresh)};
    for (int s = 0; s < seconds(); ++s)
        for (Mode& mode : modes)
            runSecond(backend, mode);
    const double every = median(modes[0].seconds), changed = median(modes[1].seconds),
                 window = median(modes[2].seconds);
    const double ratio = every > 0 ? window / every : 0;
    std::printf(
        "%s\n  every frame %8.3f ms/s (%2d draws)   when changed %8.3f ms/s (%2d draws)   "
        "window refresh %8.3f ms/s (%2d draws)\n",
        page, every, modes[0].drawn / seconds(), changed, modes[1].drawn / seconds(), window,
        modes[2].drawn / seconds());
    if (idle)
        std::printf("  ratio window / every frame %.3f (goal <= 0.10: %s)\n", ratio, ratio <= 0.1 ? "met" : "NOT met");
    else
        std::printf("  ratio window / every frame %.3f; drawn %d of 60 frames a second (goal: all 60, unchanged: %s)\n",
                    ratio, modes[2].drawn / seconds(), modes[2].drawn == 60 * seconds() ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    HeadlessWorld world(kWidth, kHeight);
    if (!world.ready() || !world.loadShippedPack())
        return 1;

    engine::Theatre* d = engine::Theatre::shared();
    std::printf("processor time of one second (60 frames) at %dx%d, medians of %d seconds\n", kWidth, kHeight,
                seconds());
    d->runFirstScene(DralMenuPage::scene());
    settle(world.backend(), 5);  // the rain fills the screen
    report("main menu with its rain", world.backend(), false);

    d->pushScene(DralGamePage::scene(1, 0));
    settle(world.backend(), 3);  // the figure has faded in
    report("game page at rest (classic 1)", world.backend(), true);
    return 0;
}
