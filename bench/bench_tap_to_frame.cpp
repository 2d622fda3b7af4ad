// Tap to frame in a desktop window: how long from a touch to the frame that shows it.
// The real game in a real window (a display is needed; `xvfb-run -a` will do), run by the
// same runner and loop as the desktop host: real time into fixed steps, the loop paced
// by the display or by sleeping to the next step. A thread of its own feeds the input
// into SDL's queue at times that fall anywhere in the loop's frames, as a finger's do:
// 30 taps on classic level 1 a quarter of a second apart, each changing what is shown
// (a dot, which starts a stroke there, lights and plays a tone; then the restart button,
// which clears it again, and so on), then a stroke of 60 moves, 4 to 24 ms apart, from
// dot to dot (each moves the line that follows the finger). Each
// event's time runs from its entering the queue to the end of the present of the first
// frame drawn after the loop took it. Prints the median and the worst of taps and of
// moves against one frame interval, what a frame costs, and how long the present call
// blocks in frames that follow each other.
//
//   xvfb-run -a build/bin/bench_tap_to_frame [--smoke]
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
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
const int kMoves = 60;
const int kMovesALine = 10;  // moves from one dot to the next

double now()
{
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

enum class Kind { Tap, Move };

// An input sent (noted just before its events go into SDL's queue) whose frame has not
// been presented yet.
struct Sent {
    double at;  // just before its first event went in: a pass begun later takes it
    Kind kind;
};

std::mutex g_sentLock;
std::deque<Sent> g_sent;  // in the order sent
std::atomic<bool> g_allSent{false};

std::vector<double> g_tapMs, g_moveMs;  // queue to the end of the present
std::vector<double> g_frameMs;          // passes that drew and presented: their cost
std::vector<double> g_presentMs;        // the present call in a frame right after another
bool g_lastPresented = false;

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worstOf(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// One pass of the desktop loop; answers the inputs it took once its frame is presented.
void pass(Runner& runner)
{
    const double start = now();
    const bool presented = runner.frame(start);
    if (presented) {
        const double end = now();
        g_frameMs.push_back((end - start) * 1000);
        if (g_lastPresented)
            g_presentMs.push_back(runner.backend().lastPresentSeconds() * 1000);
        std::lock_guard<std::mutex> lock(g_sentLock);
        // A pass that began after an input was sent took it: an event that wakes the
        // loop's wait is in the queue before the wait ends. (A pass that began in the
        // microseconds between the clock's reading and the event's entry would be
        // credited with it a frame early; the odds are those microseconds in a frame.)
        while (!g_sent.empty() && g_sent.front().at < start) {
            const Sent& sent = g_sent.front();
            (sent.kind == Kind::Tap ? g_tapMs : g_moveMs).push_back((end - sent.at) * 1000);
            g_sent.pop_front();
        }
    }
    g_lastPresented = presented;
    runner.pace(presented);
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
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMotion(Uint32 window, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void sent(double at, Kind kind)
{
    std::lock_guard<std::mutex> lock(g_sentLock);
    g_sent.push_back({at, kind});
}

void sleepMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// The finger: a dot and the restart button in turn, then one stroke through the dots.
void feed(Uint32 window, std::vector<engine::Vec2> dots, engine::Vec2 restart, int taps, int moves)
{
    std::mt19937 random(28);
    std::uniform_real_distribution<double> betweenTaps(200, 300), betweenMoves(4, 24);
    for (int i = 0; i < taps; ++i) {
        sleepMs(betweenTaps(random));
        const engine::Vec2 at = i % 2 ? restart : dots[size_t(i / 2) % dots.size()];
        sent(now(), Kind::Tap);
        pushButton(SDL_MOUSEBUTTONDOWN, window, int(at.x), int(at.y));
        pushButton(SDL_MOUSEBUTTONUP, window, int(at.x), int(at.y));
    }
    sleepMs(300);
    pushButton(SDL_MOUSEBUTTONDOWN, window, int(dots[0].x), int(dots[0].y));
    for (int i = 0; i < moves; ++i) {
        sleepMs(betweenMoves(random));
        const size_t line = size_t(i / kMovesALine);
        const engine::Vec2 from = dots[line % dots.size()], to = dots[(line + 1) % dots.size()];
        const float t = float(i % kMovesALine + 1) / kMovesALine;
        sent(now(), Kind::Move);
        pushMotion(window, int(from.x + (to.x - from.x) * t), int(from.y + (to.y - from.y) * t));
    }
    sleepMs(50);
    pushButton(SDL_MOUSEBUTTONUP, window, int(dots[0].x), int(dots[0].y));
    g_allSent = true;
}

// The centres, in window pixels, of the nodes of the current scene that pass the test,
// in drawing order.
template <class Test>
std::vector<engine::Vec2> centresOf(Test test)
{
    std::vector<engine::Vec2> centres;
    std::vector<engine::Node*> open = {engine::Theatre::shared()->getCurrentScene()};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (!node)
            continue;
        if (test(node)) {
            const engine::Rect box = SceneDump::windowBox(node, float(kHeight));
            centres.push_back(engine::Vec2(box.getMidX(), box.getMidY()));
        }
        const std::vector<engine::Node*>& children = node->getChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            open.push_back(*child);
    }
    return centres;
}

void printFigures(const char* what, const std::vector<double>& ms, double interval)
{
    int late = 0;
    for (double m : ms)
        late += m > interval;
    std::printf("  %-12s median %5.1f ms, worst %5.1f ms, %d of %zu over one frame interval (%.1f ms)\n", what,
                medianOf(ms), worstOf(ms), late, ms.size(), interval);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    engine::setLogToStderr(false);
    // A data folder of its own: another run at the same time (a second build's CTest)
    // must not take its files away.
    std::string pattern = (fs::temp_directory_path() / "onestroke-bench-tap-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_tap_to_frame: cannot make a data folder in %s\n",
                     fs::temp_directory_path().c_str());
        return 1;
    }
    const fs::path data = pattern;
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
    const std::vector<engine::Vec2> dots =
        centresOf([](engine::Node* n) { return n->getName().rfind("dot:", 0) == 0; });
    const std::vector<engine::Vec2> restart =
        centresOf([](engine::Node* n) { return n->dumpTexture() == "a/game_page/gp_btn_restart.png"; });
    if (dots.empty() || restart.empty()) {
        std::fprintf(stderr, "bench_tap_to_frame: no dots or no restart button on classic level 1\n");
        return 1;
    }
    g_frameMs.clear();
    g_presentMs.clear();
    const int taps = bench::rounds(kTaps), moves = bench::smokeRun() ? 2 : kMoves;
    std::thread finger(feed, window, dots, restart.front(), taps, moves);
    const double giveUp = now() + 60;
    for (;;) {
        pass(runner);
        std::lock_guard<std::mutex> lock(g_sentLock);
        if ((g_allSent && g_sent.empty()) || now() > giveUp)
            break;
    }
    finger.join();
    runFor(runner, 0.2);

    const double interval = runner.interval() * 1000;
    std::printf(
        "tap to frame in a %dx%d window, classic level 1: %d taps (a dot, the restart button, ...), a stroke of %d "
        "moves\n",
        kWidth, kHeight, taps, moves);
    const bool vsyncAtEnd = runner.backend().presentWaitsForVsync();
    std::printf("  the renderer's present waited for vsync at the start: %s, at the end: %s; the loop is paced %s\n",
                vsync ? "yes" : "no", vsyncAtEnd ? "yes" : "no",
                runner.pacedByPresent() ? "by the present" : "by sleeping to the next step");
    printFigures("taps:", g_tapMs, interval);
    printFigures("moves:", g_moveMs, interval);
    std::printf(
        "  a frame takes %.1f ms to step, draw and present here (median of %zu); the present call blocks "
        "%.1f ms (median) in a frame right after another\n",
        medianOf(g_frameMs), g_frameMs.size(), medianOf(g_presentMs));
    std::printf("  every tap: ");
    for (double m : g_tapMs)
        std::printf("%.0f ", m);
    std::printf("\n  every move: ");
    for (double m : g_moveMs)
        std::printf("%.0f ", m);
    const bool met = worstOf(g_tapMs) <= interval && worstOf(g_moveMs) <= interval;
    std::printf("\n  goal (taps and moves at worst within one frame interval): %s\n", met ? "met" : "NOT met");
    game.finish();
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return 0;
}
