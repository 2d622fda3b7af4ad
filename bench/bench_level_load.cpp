// Start-up load of the level data (LevelManager::initial) beside the bare cost of the
// same work done directly: the same SQLite queries through sqlite3_exec and a JsonCpp
// parse of every level text. Measured on the shipped pack and on a generated pack of
// 100,000 levels; the ratio load / bare is printed at the end (goal: at most 1.2).
// Also the step before the database opens at every start (PlayerCopy::prepare on a
// sound copy the pack adds nothing to; from the second run on the copy is as the note
// of the pack taken in says, so only the pack's digest and the copy's mark are taken),
// beside the load, and the repair of a copy with a zeroed page in its
// middle (a copy of it kept, the pack copied beside it, every row that still reads
// carried over, synced and renamed into place).
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/DralLevel.h"
#include "BenchSmoke.h"
#include "MedianReporter.h"
#include "data/LevelManager.h"
#include "data/LevelSchema.h"
#include "data/PlayerCopy.h"
#include "data/SqliteDB.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "shell/GameFiles.h"

namespace fs = std::filesystem;

namespace {

const int kGeneratedLevels = 100000;
const int kSmokeGeneratedLevels = 1000;

int generatedLevels()
{
    return bench::smokeRun() ? kSmokeGeneratedLevels : kGeneratedLevels;
}

std::string g_root;                             // temporary folder of this run
std::map<std::string, std::string> g_dataDirs;  // pack name → data folder holding its copy

bool exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bench: %s: %s\n", sql.substr(0, 60).c_str(), error ? error : "?");
    sqlite3_free(error);
    return ok;
}

// A figure like the shipped normal and hard levels: 6–30 dots on the 600 × 600 area, a
// path through all of them and some chords.
std::string generatedLevelJson(std::mt19937& rng)
{
    std::uniform_int_distribution<int> dotCount(6, 30), coord(40, 600);
    const int n = dotCount(rng);
    std::vector<DralDot> dots(static_cast<size_t>(n));
    std::vector<DralLine> lines;
    lines.reserve(size_t(n) * 2);
    DralLevel level;
    for (DralDot& d : dots) {
        d.position = {float(coord(rng)), float(coord(rng))};
        level.addDot(&d);
    }
    for (int i = 0; i + 1 < n; ++i)
        lines.emplace_back(i, i + 1);
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (int k = 0; k < n / 2; ++k)
        lines.emplace_back(pick(rng), pick(rng));
    for (DralLine& l : lines)
        level.addLine(&l);
    return level.jsonString();
}

bool makeGeneratedPack(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    bool ok = exec(db, LevelSchema::createAll()) && exec(db, "begin;") &&
              exec(db, "insert into dralcat values(1,'classic',1),(2,'normal',1),(4,'hard',1);");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "insert into drallevel(level_id,catid,data,seq,passed) values(?,?,?,?,0);", -1,
                                  &insert, nullptr) == SQLITE_OK;
    std::mt19937 rng(20260305);
    const int categories[] = {1, 2, 4};
    std::uniform_int_distribution<int> seq(1, generatedLevels());
    for (int id = 1; ok && id <= generatedLevels(); ++id) {
        const std::string json = generatedLevelJson(rng);
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_int(insert, 2, categories[id % 3]);
        sqlite3_bind_text(insert, 3, json.c_str(), int(json.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, seq(rng));
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && exec(db, "commit;");
    sqlite3_close(db);
    return ok;
}

// A data folder holding a copy of the pack, so the loads never copy anything.
std::string prepareDataDir(const std::string& name, const std::string& pack)
{
    const std::string dir = g_root + "/" + name + "/";
    fs::create_directories(dir);
    std::error_code error;
    fs::copy_file(pack, dir + "dral_0_2.db", fs::copy_options::overwrite_existing, error);
    return error ? "" : dir;
}

void useDataDir(const std::string& dir)
{
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    engine::FileAccess::shared()->setDataFolder(dir);
    SqliteDB::sharedDB();
}

void BM_LevelManagerInitial(benchmark::State& state, const std::string& pack)
{
    auto it = g_dataDirs.find(pack);
    if (it == g_dataDirs.end() || it->second.empty()) {
        state.SkipWithError(("no " + pack + " pack (build leveltool's pack first)").c_str());
        return;
    }
    useDataDir(it->second);
    size_t levels = 0;
    for (auto _ : state) {
        LevelManager::sharedManager()->initial();
        levels = 0;
        for (auto* list : LevelManager::sharedManager()->m_levelLists)
            levels += list->size();
        state.PauseTiming();
        LevelManager::resetSharedForTesting();
        state.ResumeTiming();
    }
    state.counters["levels"] = double(levels);
}

void BM_PrepareCopy(benchmark::State& state, const std::string& pack)
{
    auto it = g_dataDirs.find(pack);
    if (it == g_dataDirs.end() || it->second.empty()) {
        state.SkipWithError(("no " + pack + " pack (build leveltool's pack first)").c_str());
        return;
    }
    const std::string copy = it->second + "dral_0_2.db";
    const std::string packaged = g_root + "/" + pack + ".pack.db";
    std::error_code error;
    fs::copy_file(copy, packaged, fs::copy_options::overwrite_existing, error);
    std::fflush(stdout);
    for (auto _ : state)
        PlayerCopy::prepare(copy, packaged);
}

void BM_RepairCopy(benchmark::State& state, const std::string& pack)
{
    auto it = g_dataDirs.find(pack);
    if (it == g_dataDirs.end() || it->second.empty()) {
        state.SkipWithError(("no " + pack + " pack (build leveltool's pack first)").c_str());
        return;
    }
    const std::string sound = it->second + "dral_0_2.db";
    const std::string packaged = g_root + "/" + pack + ".pack.db";
    const std::string dir = g_root + "/" + pack + "-repair/";
    const std::string copy = dir + "dral_0_2.db";
    std::error_code error;
    fs::copy_file(sound, packaged, fs::copy_options::overwrite_existing, error);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir, error);
        fs::create_directories(dir, error);
        fs::copy_file(sound, copy, fs::copy_options::overwrite_existing, error);
        {
            std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
            file.seekg(0, std::ios::end);
            const long long pages = static_cast<long long>(file.tellg()) / 4096;
            const std::string zeros(4096, '\0');
            file.seekp((pages / 2) * 4096);
            file.write(zeros.data(), std::streamsize(zeros.size()));
        }
        std::fflush(stdout);
        state.ResumeTiming();
        PlayerCopy::prepare(copy, packaged);
    }
}

// The same queries, and a JSON parse of every level text, with nothing kept.
struct BareCounts {
    size_t rows = 0;
    size_t values = 0;
};

int bareLevelRow(void* context, int, char** values, char**)
{
    static thread_local std::unique_ptr<Json::CharReader> reader = [] {
        Json::CharReaderBuilder builder;
        builder["allowComments"] = true;
        return std::unique_ptr<Json::CharReader>(builder.newCharReader());
    }();
    auto* counts = static_cast<BareCounts*>(context);
    ++counts->rows;
    if (values[2]) {
        Json::Value root;
        std::string errors;
        const char* text = values[2];
        if (reader->parse(text, text + std::strlen(text), &root, &errors))
            counts->values += root.size();
    }
    return 0;
}

int bareCategoryRow(void* context, int, char** values, char**)
{
    static_cast<std::vector<int>*>(context)->push_back(values[0] ? std::atoi(values[0]) : 0);
    return 0;
}

void BM_BareScanAndParse(benchmark::State& state, const std::string& pack)
{
    auto it = g_dataDirs.find(pack);
    if (it == g_dataDirs.end() || it->second.empty()) {
        state.SkipWithError(("no " + pack + " pack (build leveltool's pack first)").c_str());
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2((it->second + "dral_0_2.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    BareCounts counts;
    for (auto _ : state) {
        counts = BareCounts();
        std::vector<int> categories;
        sqlite3_exec(db, "select catid, catname, progress from dralcat;", bareCategoryRow, &categories, nullptr);
        for (int catid : categories) {
            const std::string sql =
                "select level_id,passed,data,catid,seq from drallevel where catid = " + std::to_string(catid) +
                " order by seq asc;";
            sqlite3_exec(db, sql.c_str(), bareLevelRow, &counts, nullptr);
        }
        benchmark::DoNotOptimize(counts);
    }
    state.counters["levels"] = double(counts.rows);
    sqlite3_close(db);
}

// The shipped pack loads in milliseconds, the large one in seconds: repeat both, and
// compare medians, since the machine may be busy with other work.
void measure(benchmark::internal::Benchmark* b, const std::string& pack)
{
    b->Unit(benchmark::kMillisecond);
    if (bench::smokeRun())
        b->Iterations(1)->Repetitions(1);
    else if (pack == "generated")
        b->Iterations(1)->Repetitions(5);
    else
        b->MinTime(0.5)->Repetitions(9);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::takeSmokeFlag(argc, argv);
    engine::setLogToStderr(false);
    char pattern[] = "/tmp/onestroke-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    g_root = pattern;
    // The packaged pack (which the start's preparation compares the copy with) is found
    // from the build, wherever the benchmark is started.
    engine::FileAccess::shared()->describe(
        GameFiles::describe({ONESTROKE_GENERATED_RESOURCE_DIR, ONESTROKE_RESOURCE_DIR}, g_root + "/"));

    const std::string shipped = std::string(ONESTROKE_GENERATED_RESOURCE_DIR) + "/dral_0_2.db";
    if (fs::exists(shipped))
        g_dataDirs["shipped"] = prepareDataDir("shipped", shipped);
    else
        std::printf("skipping the shipped pack: %s is not built yet\n", shipped.c_str());

    const std::string generated = g_root + "/generated.db";
    if (makeGeneratedPack(generated))
        g_dataDirs["generated"] = prepareDataDir("generated", generated);
    else
        std::printf("could not generate the pack of %d levels\n", generatedLevels());

    for (const char* pack : {"shipped", "generated"}) {
        const std::string name = pack;
        if (g_dataDirs[name].empty())
            continue;  // said above why
        measure(benchmark::RegisterBenchmark(("LevelManagerInitial/" + name).c_str(),
                                             [name](benchmark::State& s) { BM_LevelManagerInitial(s, name); }),
                name);
        measure(benchmark::RegisterBenchmark(("BareScanAndParse/" + name).c_str(),
                                             [name](benchmark::State& s) { BM_BareScanAndParse(s, name); }),
                name);
        measure(benchmark::RegisterBenchmark(("PrepareCopy/" + name).c_str(),
                                             [name](benchmark::State& s) { BM_PrepareCopy(s, name); }),
                name);
        // One repair a run: each prints what it carried.
        benchmark::RegisterBenchmark(("RepairCopy/" + name).c_str(),
                                     [name](benchmark::State& s) { BM_RepairCopy(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(bench::smokeRun()     ? 1
                          : name == "generated" ? 5
                                                : 9);
    }
    // Runs of the load and of the bare work alternate, so a busy spell hits both alike.
    std::vector<char*> args = bench::libraryArguments(argc, argv);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, &interleave[0]);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const char* pack : {"shipped", "generated"}) {
        const std::string name = pack;
        const double load = reporter.median("LevelManagerInitial/" + name);
        const double bare = reporter.median("BareScanAndParse/" + name);
        if (load <= 0 || bare <= 0)
            continue;
        const double ratio = load / bare;
        std::printf("%s pack (medians): load %.3f ms, bare scan and parse %.3f ms, ratio %.2f (goal <= 1.20: %s)\n",
                    pack, load, bare, ratio, ratio <= 1.2 ? "met" : "NOT met");
        const double prepare = reporter.median("PrepareCopy/" + name);
        if (prepare > 0)
            std::printf("%s pack (medians): preparing the player's copy before it opens %.3f ms (%.2f of the load)\n",
                        pack, prepare, prepare / load);
        const double repair = reporter.median("RepairCopy/" + name);
        if (repair > 0)
            std::printf("%s pack (medians): repairing a copy with a zeroed page %.3f ms (%.2f of the load)\n", pack,
                        repair, repair / load);
    }
    benchmark::Shutdown();
    LevelManager::resetSharedForTesting();
    SqliteDB::resetSharedForTesting();
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
    return 0;
}
