// The level list of design mode at 60 and 10,000 levels in the category it opens on,
// headless at 720x1280 with the software renderer. For each size: the time from making
// the page to its first frame, the heap the shown page holds, one frame at rest, one
// frame of scrolling (a finger moving 10 px a frame, step and draw), and how many row
// cells exist after the scroll. Each figure is the median of several rounds; the
// ratios against the 60-level list are printed at the end.
//
// Goal: the 10,000-level list opens and scrolls within 1.2x of the 60-level one, with
// the same number of cells (only the rows in view are made, and they are reused).
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/SqliteDB.h"
#include "editor/DralListPage.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/TouchDispatcher.h"
#include "engine/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

const int kWidth = 720, kHeight = 1280;
const float kFrame = 1.0f / 60;
const int kRounds = 7;
const int kFramesPerRound = 30;
const int kScrollFrames = 60;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The list opens on the second category, 2: it holds `levels` levels; 1 and 4 one each.
bool makePack(const std::string& path, int levels)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        return false;
    }
    const std::string data =
        "{\"dotmap\":[{\"id\":0,\"x\":120,\"y\":300},{\"id\":1,\"x\":520,\"y\":300}],"
        "\"linemap\":[{\"d1\":0,\"d2\":1,\"dash\":false,\"dir\":false,\"id\":0}],"
        "\"max_dot_index\":2,\"max_line_index\":1}";
    const std::string sql = LevelSchema::createAll() +
                            "insert into dralcat values(1,'classic',1),(2,'normal',1),(4,'hard',1);"
                            "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                            std::to_string(levels) +
                            ") insert into drallevel(level_id, catid, data, seq, passed) select i, 2, '" + data +
                            "', i, 0 from n;"
                            "insert into drallevel(level_id, catid, data, seq, passed) values(" +
                            std::to_string(levels + 1) + ", 1, '" + data + "', 1, 0), (" + std::to_string(levels + 2) +
                            ", 4, '" + data + "', 1, 0);";
    char* error = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) {
        std::fprintf(stderr, "bench: %s\n", error ? error : "?");
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

struct Figures {
    int levels = 0;
    double buildMs = 0;   // make the page, put it on stage, draw its first frame
    double heapMiB = 0;   // heap the shown page holds
    double frameMs = 0;   // one step and draw at rest
    double scrollMs = 0;  // one finger move, step and draw while scrolling
    double cells = 0;     // row cells in existence after the scroll (shown and queued)
};

void drawFrame(engine::Backend& backend)
{
    engine::Director::getInstance()->drawScene(backend.renderer());
    backend.present();
}

void round(engine::Backend& backend, std::vector<double> out[5])
{
    engine::Director* d = engine::Director::getInstance();
    const size_t before = heapInUse();
    auto start = Clock::now();
    d->pushScene(DralListPage::scene());
    d->step(0);
    drawFrame(backend);
    out[0].push_back(msSince(start));
    out[1].push_back(double(heapInUse()) - double(before));

    for (int i = 0; i < kFramesPerRound; ++i) {
        auto frameStart = Clock::now();
        d->step(kFrame);
        drawFrame(backend);
        out[2].push_back(msSince(frameStart));
    }

    engine::TouchDispatcher* touches = d->getTouchDispatcher();
    touches->handleTouchBegan(0, 360, 1200);
    for (int i = 1; i <= kScrollFrames; ++i) {
        auto frameStart = Clock::now();
        touches->handleTouchMoved(0, 360, 1200 - 10.0f * i);
        d->step(kFrame);
        drawFrame(backend);
        out[3].push_back(msSince(frameStart));
    }
    touches->handleTouchEnded(0, 360, 1200 - 10.0f * kScrollFrames);
    auto* page = dynamic_cast<DralListPage*>(d->getRunningScene()->getChildren().front());
    engine::TableView* table = page ? page->getTableView() : nullptr;
    out[4].push_back(table ? double(table->shownCellCount() + table->queuedCellCount()) : 0);

    d->popScene();
    d->step(0);
}

Figures measure(engine::Backend& backend, const std::string& root, int levels)
{
    Figures f;
    f.levels = levels;
    static int made = 0;
    const std::string dir = root + "/pack" + std::to_string(++made) + "-" + std::to_string(levels) + "/";
    fs::create_directories(dir);
    if (!makePack(dir + "dral_0_2.db", levels)) {
        return f;
    }
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    engine::FileUtils::getInstance()->setWritablePath(dir);
    SqliteDB::sharedDB();
    LevelManager::sharedManager()->initial();

    std::vector<double> figures[5];
    for (int r = 0; r < kRounds; ++r) {
        round(backend, figures);
    }
    f.buildMs = median(figures[0]);
    f.heapMiB = median(figures[1]) / (1024.0 * 1024.0);
    f.frameMs = median(figures[2]);
    f.scrollMs = median(figures[3]);
    f.cells = median(figures[4]);
    return f;
}

void printRatio(const char* what, double big, double small, double goal)
{
    const double ratio = small > 0 ? big / small : 0;
    std::printf("  %-28s %8.3f / %8.3f = %6.2f  (goal <= %.1f: %s)\n", what, big, small, ratio, goal,
                small > 0 && ratio <= goal ? "met" : "NOT met");
}

}  // namespace

int main()
{
    engine::setLogToStderr(false);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/onestroke-bench-list-XXXXXX";
    if (!mkdtemp(pattern)) {
        return 1;
    }
    const std::string root = pattern;
    engine::FileUtils::getInstance()->setWritablePath(root + "/");
    engine::UserDefault::reset();
    engine::setLanguageOverride("zh");

    std::unique_ptr<engine::Backend> backend = engine::Backend::createHeadless(kWidth, kHeight);
    if (!backend) {
        return 1;
    }
    engine::View view(engine::Size(kWidth, kHeight));
    engine::Director* d = engine::Director::getInstance();
    d->setView(&view);
    d->setImageLoader(backend->imageLoader());
    d->setTextRasterizer(backend->textRasterizer());
    d->runWithScene(engine::Scene::create());
    d->step(0);

    std::vector<Figures> all;
    // The 60-level list first and again: the first round warms caches up.
    for (int levels : {60, 60, 10000}) {
        all.push_back(measure(*backend, root, levels));
    }
    all.erase(all.begin());

    std::printf("level list at %dx%d, medians of %d rounds (%d frames at rest, %d scrolling)\n", kWidth, kHeight,
                kRounds, kFramesPerRound, kScrollFrames);
    std::printf("%8s %12s %12s %12s %12s %8s\n", "levels", "build ms", "heap MiB", "frame ms", "scroll ms", "cells");
    for (const Figures& f : all) {
        std::printf("%8d %12.2f %12.2f %12.3f %12.3f %8.0f\n", f.levels, f.buildMs, f.heapMiB, f.frameMs, f.scrollMs,
                    f.cells);
    }
    const Figures& small = all[0];
    const Figures& big = all[1];
    std::printf("%d levels against 60:\n", big.levels);
    printRatio("build (page to first frame) ms", big.buildMs, small.buildMs, 1.2);
    printRatio("frame at rest ms", big.frameMs, small.frameMs, 1.2);
    printRatio("scrolling frame ms", big.scrollMs, small.scrollMs, 1.2);
    printRatio("row cells", big.cells, small.cells, 1.0);
    fs::remove_all(root);
    return 0;
}
