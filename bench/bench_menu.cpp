// Frame cost of the main menu with its rain: one step of 1/60 s (particles born, aged
// and moved) plus drawing the frame with the SDL software renderer at 720x1280
// headless, measured after five seconds of rain so the screen is full. Step and draw
// are also timed apart, and the draw once more without the rain. Prints the particles
// drawn per frame beside the figures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "select/DralMenuPage.h"
#include "host/Runner.h"
#include "shell/GameFiles.h"

namespace {

const int kWidth = 720, kHeight = 1280;
const float kFrame = 1.0f / 60;

struct World {
    // The hosts' runner binds the offscreen surface to the theatre.
    Runner runner{engine::Backend::createHeadless(kWidth, kHeight)};
    engine::Backend* backend = &runner.backend();
};

World& world()
{
    static World* w = nullptr;
    if (w)
        return *w;
    engine::setLogToStderr(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Settings go to a throwaway folder, not the player's.
    std::string data = (std::filesystem::temp_directory_path() / "onestroke-bench-menu").string();
    std::filesystem::create_directories(data);
    engine::FileAccess::shared()->describe(
        GameFiles::describe({ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR}, data));
    engine::SettingsStore::reset();
    engine::setLanguageOverride("zh");

    w = new World();
    engine::Theatre* d = engine::Theatre::shared();
    d->setFrameInterval(kFrame);
    d->runFirstScene(DralMenuPage::scene());
    for (int i = 0; i < 5 * 60; ++i)
        d->step(kFrame);  // let the rain fill the screen
    return *w;
}

void drawFrame(World& w)
{
    engine::Theatre::shared()->drawScene(w.backend->renderer());
    w.backend->present();
}

int particlesDrawn()
{
    engine::Scene* scene = engine::Theatre::shared()->getCurrentScene();
    for (engine::Node* child : scene->getChildren()) {
        if (auto* page = dynamic_cast<DralMenuPage*>(child)) {
            return page->getParticleLayer() ? page->getParticleLayer()->getLastDrawnCount() : 0;
        }
    }
    return 0;
}

void BM_MenuFrame(benchmark::State& state)
{
    World& w = world();
    engine::Theatre* d = engine::Theatre::shared();
    for (auto _ : state) {
        d->step(kFrame);
        drawFrame(w);
    }
    state.counters["particles"] = particlesDrawn();
    state.counters["frames_per_s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuStepOnly(benchmark::State& state)
{
    world();
    engine::Theatre* d = engine::Theatre::shared();
    for (auto _ : state)
        d->step(kFrame);
}
BENCHMARK(BM_MenuStepOnly)->Unit(benchmark::kMicrosecond);

void BM_MenuDrawOnly(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state)
        drawFrame(w);
    state.counters["particles"] = particlesDrawn();
}
BENCHMARK(BM_MenuDrawOnly)->Unit(benchmark::kMicrosecond);

// The same frame with the rain hidden: what the particles add is the difference.
void BM_MenuDrawWithoutRain(benchmark::State& state)
{
    World& w = world();
    engine::ParticleLayer* rain = nullptr;
    for (engine::Node* child : engine::Theatre::shared()->getCurrentScene()->getChildren()) {
        if (auto* page = dynamic_cast<DralMenuPage*>(child))
            rain = page->getParticleLayer();
    }
    if (rain)
        rain->setVisible(false);
    for (auto _ : state)
        drawFrame(w);
    if (rain)
        rain->setVisible(true);
}
BENCHMARK(BM_MenuDrawWithoutRain)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    std::vector<char*> args = bench::libraryArguments(argc, argv);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
