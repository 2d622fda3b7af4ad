// Tap to frame in a desktop window: how long from a touch to the frame that shows it.
// The real game in a real window (a display is needed; `xvfb-run -a` will do), run by the
// same runner and loop as the desktop host: real time into fixed steps, the loop paced
// by the display or by sleeping to the next step. 30 taps on the dots of classic level 1
// (each lights a dot and plays a tone); each tap's mouse events go into SDL's own queue,
// and the time runs from there to the end of the present of the next frame drawn after
// the loop took them. Prints the median and the worst against one frame interval.
//
//   xvfb-run -a build/bin/bench_tap_to_frame [--smoke]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "host/GameRunner.h"
#include "host/SceneDump.h"
#include "shell/GameFiles.h"

namespace fs = std::filesystem;

namespace {

const int kWidth = 720, kHeight = 1280;
const int kTaps = 30;
const double kBetweenTaps = 0.25;  // seconds of the loop between taps

double now()
{
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

std::vector<double> g_frameMs;  // passes that drew and presented: their cost

// One pass of the desktop loop; true when a frame was presented.
bool pass(Runner& runner)
{
    const double start = now();
    const bool presented = runner.frame(start);
    if (presented)
        g_frameMs.push_back((now() - start) * 1000);
    runner.pace(presented);
    return presented;
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void runFor(Runner& runner, double seconds)
{
    const double end = now() + seconds;
    while (now() < end)
        pass(runner);
}

void pushButton(Uint32 type, Uint32 window, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

std::vector<engine::Vec2> dotCentres()
{
    std::vector<engine::Vec2> centres;
    std::vector<engine::Node*> open = {engine::Theatre::shared()->getCurrentScene()};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (!node)
            continue;
        if (node->getName().rfind("dot:", 0) == 0) {
            const engine::Rect box = SceneDump::windowBox(node, float(kHeight));
            centres.push_back(engine::Vec2(box.getMidX(), box.getMidY()));
        }
        for (engine::Node* child : node->getChildren())
            open.push_back(child);
    }
    return centres;
}

// Seconds from the tap's events entering the queue to the present of the frame after.
double tapToFrame(Runner& runner, Uint32 window, const engine::Vec2& at)
{
    const double start = now();
    pushButton(SDL_MOUSEBUTTONDOWN, window, int(at.x), int(at.y));
    pushButton(SDL_MOUSEBUTTONUP, window, int(at.x), int(at.y));
    const double giveUp = start + 2;
    while (!pass(runner) && now() < giveUp) {
    }
    return now() - start;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    engine::setLogToStderr(false);
    const fs::path data = fs::temp_directory_path() / "onestroke-bench-tap";
    fs::remove_all(data);
    engine::FileAccess::shared()->describe(
        GameFiles::describe({ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR}, data.string() + "/"));
    engine::setLanguageOverride("en");
    GameRunner game(engine::Backend::createWindow(kWidth, kHeight, "tap to frame"));
    if (!game.runner().ready() || !game.start()) {
        std::fprintf(stderr, "bench_tap_to_frame: no window (a display is needed: xvfb-run -a)\n");
        return 1;
    }
    Runner& runner = game.runner();
    const bool vsync = runner.backend().presentWaitsForVsync();
    const Uint32 window = SDL_GetWindowID(static_cast<SDL_Window*>(runner.backend().nativeWindow()));
    game.openLevel(1, 0);
    runFor(runner, 1.5);  // the figure has faded in
    const std::vector<engine::Vec2> dots = dotCentres();
    if (dots.empty()) {
        std::fprintf(stderr, "bench_tap_to_frame: no dots on classic level 1\n");
        return 1;
    }
    std::vector<double> ms;
    const int taps = bench::rounds(kTaps);
    for (int i = 0; i < taps; ++i) {
        ms.push_back(tapToFrame(runner, window, dots[size_t(i) % dots.size()]) * 1000);
        runFor(runner, kBetweenTaps);
    }
    const double interval = runner.interval() * 1000;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2], worst = sorted.back();
    int late = 0;
    for (double m : ms)
        late += m > interval;
    std::printf("tap to frame in a %dx%d window (%s), %d taps on classic level 1's dots\n", kWidth, kHeight,
                vsync ? "the driver says presenting waits for the display" : "paced by waiting", taps);
    std::printf("  median %.1f ms, worst %.1f ms, %d of %d over one frame interval (%.1f ms)\n", median, worst, late,
                taps, interval);
    std::printf("  a frame takes %.1f ms to step, draw and present here (median of %zu)\n", medianOf(g_frameMs),
                g_frameMs.size());
    std::printf("  every tap: ");
    for (double m : ms)
        std::printf("%.0f ", m);
    std::printf("\n  goal (worst within one frame interval): %s\n", worst <= interval ? "met" : "NOT met");
    game.finish();
    return 0;
}
