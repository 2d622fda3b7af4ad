// Cost of drawing one busy frame through the scene graph (300 sprites, 40 labels,
// 500 particle-sized quads at 720x1280, SDL software renderer, headless), beside the
// same triangles sent straight to SDL_RenderGeometry: the direct case replays the
// vertices and textures the tree produced, one call per run of a texture, with no
// tree walk, transform or vertex building. The ratio tree / direct is printed last.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "MedianReporter.h"
#include "engine/Backend.h"
#include "engine/Theatre.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "host/Runner.h"
#include "shell/GameFiles.h"

namespace {

const int kWidth = 720, kHeight = 1280;

// Built once by world() and shared by both benchmarks, so the tree and the direct replay draw
// through the same SDL renderer.
struct World {
    // The hosts' runner binds the offscreen surface to the theatre.
    Runner runner{engine::Backend::createHeadless(kWidth, kHeight)};
    // Points into runner, so runner has to stay declared above it: members are initialised in
    // declaration order.
    engine::Backend* backend = &runner.backend();
    // One call's worth of geometry. The texture is borrowed, null for untextured triangles, and
    // the indices count from the start of this run's own vertices.
    struct Run {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Run> runs;  // the frame as the tree drew it
};

// Records what the tree draws, in SDL's terms, merged by texture runs like the backend.
class Recorder : public engine::Renderer {
public:
    explicit Recorder(std::vector<World::Run>& runs) : m_runs(runs) {}
    // Starting a frame drops the previous one, so runs holds a single frame however often the
    // recorder is drawn to.
    void beginFrame(const engine::Rgba&) override { m_runs.clear(); }
    void drawTriangles(engine::Texture* texture, const engine::Vertex* v, int count, const int* indices,
                       int indexCount) override
    {
        SDL_Texture* native = texture ? static_cast<SDL_Texture*>(texture->handle().native) : nullptr;
        // Only neighbouring calls merge. Textures drawn as A, A, B, A give three runs, which keeps
        // the order in which overlapping triangles cover each other.
        if (m_runs.empty() || m_runs.back().texture != native)
            m_runs.push_back({native, {}, {}});
        World::Run& run = m_runs.back();
        // Taken before the new vertices go in, to shift the call's indices. With 4 vertices
        // already in the run, indices 0, 1, 2 become 4, 5, 6.
        int base = int(run.vertices.size());
        // The y axis is turned over for SDL, whose y grows downwards: y = 40 becomes 1280 - 40 =
        // 1240.
        for (int i = 0; i < count; ++i)
            run.vertices.push_back({{v[i].x, kHeight - v[i].y}, {v[i].r, v[i].g, v[i].b, v[i].a}, {v[i].u, v[i].v}});
        for (int i = 0; i < indexCount; ++i)
            run.indices.push_back(base + indices[i]);
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}

private:
    std::vector<World::Run>& m_runs;
};

World& world()
{
    static World* w = nullptr;
    if (w)
        return *w;
    engine::setLogToStderr(false);
    engine::FileAccess::shared()->describe(GameFiles::describe({ONESTROKE_RESOURCE_DIR}));
    w = new World();
    engine::Theatre* d = engine::Theatre::shared();

    engine::Scene* scene = engine::Scene::create();
    engine::ColorLayer* layer = engine::ColorLayer::create(engine::Rgba(250, 246, 248, 255));
    scene->addChild(layer);
    const char* images[] = {"a/game_page/gp_dot_gray.png", "a/game_page/gp_dot_roseo.png",
                            "a/game_page/gp_line_gray.png", "a/level_page/level_btn_unlocked.png"};
    for (int i = 0; i < 300; ++i) {
        // Sprites 0 to 24 take the first image, 25 to 49 the second, and 100 starts over, so 300
        // sprites make 12 stretches.
        engine::Sprite* s = engine::Sprite::create(images[(i / 25) % 4]);  // runs of 25 share an image
        if (!s)
            continue;
        // The strides scatter the sprites without a random generator, so every run draws the same
        // frame. Sprite 20 lands at x = 30 + 740 % 660 = 110 and y = 40 + 1060 = 1100.
        s->setPosition(float(30 + (i * 37) % 660), float(40 + (i * 53) % 1200));
        s->setRotation(float(i % 7) * 10);
        layer->addChild(s);
    }
    for (int i = 0; i < 40; ++i) {
        engine::TextLabel* label = engine::TextLabel::create(std::to_string(i + 1) + " 一笔画", "Arial", 28);
        label->setColor(engine::Rgb(216, 15, 162));
        // Five columns by eight rows: label 7 is in column 2, row 1, at x = 350, y = 240.
        label->setPosition(float(90 + (i % 5) * 130), float(100 + (i / 5) * 140));
        layer->addChild(label);
    }
    for (int i = 0; i < 500; ++i) {
        engine::Sprite* p = engine::Sprite::create("a/game_page/gp_ripple.png");
        if (!p)
            continue;
        // The lower bound of 1 keeps a zero width from dividing by zero.
        p->setScale(8.0f / std::max(1.0f, p->getSize().width));  // 8 pixels across
        // Stays between 80 and 229, so it fits the byte.
        p->setOpacity(static_cast<uint8_t>(80 + i % 150));
        p->setPosition(float((i * 97) % kWidth), float((i * 131) % kHeight));
        layer->addChild(p);
    }
    d->runFirstScene(scene);
    d->step(1.0f / 60);
    Recorder recorder(w->runs);
    // Recorded once. Neither benchmark steps the theatre afterwards, so the replay matches the
    // frame the tree keeps drawing.
    d->drawScene(&recorder);
    return *w;
}

void BM_FrameThroughTree(benchmark::State& state)
{
    World& w = world();
    engine::Theatre* d = engine::Theatre::shared();
    SDL_Renderer* sdl = static_cast<SDL_Renderer*>(w.backend->nativeRenderer());
    for (auto _ : state) {
        d->drawScene(w.backend->renderer());
        // SDL queues draw commands; without the flush the loop could time the queueing and miss
        // the rasterising.
        SDL_RenderFlush(sdl);
    }
}

void BM_FrameDirectSdl(benchmark::State& state)
{
    // Called before the timed loop, so building the scene is not measured even when this benchmark
    // runs first.
    World& w = world();
    SDL_Renderer* sdl = static_cast<SDL_Renderer*>(w.backend->nativeRenderer());
    size_t triangles = 0;
    for (const World::Run& run : w.runs)
        triangles += run.indices.size() / 3;
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // Applies to runs without a texture; SDL blends textured geometry by the texture's own
        // mode.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (const World::Run& run : w.runs)
            SDL_RenderGeometry(sdl, run.texture, run.vertices.data(), int(run.vertices.size()), run.indices.data(),
                               int(run.indices.size()));
        SDL_RenderFlush(sdl);
    }
    state.counters["triangles"] = double(triangles);
    state.counters["runs"] = double(w.runs.size());
}

// Repeated, and compared by medians, since the machine may be busy with other work.
void registerBenchmarks()
{
    for (auto* b : {benchmark::RegisterBenchmark("BM_FrameThroughTree", BM_FrameThroughTree),
                    benchmark::RegisterBenchmark("BM_FrameDirectSdl", BM_FrameDirectSdl)}) {
        b->Unit(benchmark::kMillisecond);
        if (!bench::smokeRun())
            b->MinTime(0.5)->Repetitions(7);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before registerBenchmarks(), which asks smokeRun() how long to measure.
    bench::takeSmokeFlag(argc, argv);
    registerBenchmarks();
    std::vector<char*> args = bench::libraryArguments(argc, argv);
    // The last entry is left out of the count, as the null that ends argv is.
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double tree = reporter.median("BM_FrameThroughTree");
    const double direct = reporter.median("BM_FrameDirectSdl");
    // Both medians must be above zero, which also guards the division. 2.6 ms against 2.0 ms
    // prints 1.300.
    if (tree > 0 && direct > 0)
        std::printf("medians: tree %.2f ms, direct SDL %.2f ms; tree / direct SDL = %.3f (goal: at most 1.30)\n", tree,
                    direct, tree / direct);
    benchmark::Shutdown();
    return 0;
}
