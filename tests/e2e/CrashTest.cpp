// The real binary killed with SIGKILL, at many points chosen by a seeded generator,
// while it records passes: after every kill the player's copy passes SQLite's
// integrity check, every level row agrees with its category (a passed level has its
// answer and opens the level after it; no answer without the flag), and progress
// never went down. Most kill points fall in the few milliseconds after the game says
// it is storing the stroke, where the transaction is.
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "EndToEnd.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    int passed;
    bool hasAnswer;
};

struct Snapshot {
    std::string integrity;
    int progress = 0;
    std::vector<Row> levels;  // category 1 in seq order
};

int collectRow(void* context, int, char** values, char**)
{
    static_cast<std::vector<Row>*>(context)->push_back({values[0] ? atoi(values[0]) : 0, values[1] != nullptr});
    return 0;
}

int firstColumn(void* context, int, char** values, char**)
{
    *static_cast<std::string*>(context) = values[0] ? values[0] : "";
    return 0;
}

// Read the way the next start reads it: read-write, so a journal left by the kill is
// rolled back first.
Snapshot look(const fs::path& db)
{
    Snapshot s;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.integrity = "cannot open";
        sqlite3_close(handle);
        return s;
    }
    sqlite3_exec(handle, "pragma integrity_check;", firstColumn, &s.integrity, nullptr);
    std::string progress;
    sqlite3_exec(handle, "select progress from dralcat where catid = 1;", firstColumn, &progress, nullptr);
    s.progress = atoi(progress.c_str());
    sqlite3_exec(handle, "select passed, answer from drallevel where catid = 1 order by seq asc;", collectRow,
                 &s.levels, nullptr);
    sqlite3_close(handle);
    return s;
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-crash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_TRUE(e2e::copyPackWithOneLineClassic(db()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path db() const { return m_dir / "data" / "dral_0_2.db"; }
    std::vector<std::string> arguments(int index, const fs::path& script) const
    {
        return e2e::levelRunArguments(m_dir / "data", script, m_dir, index);
    }

    // Where the two dots of the page are, in window pixels, from a dump of the page.
    bool findDots(float& x1, float& y1, float& x2, float& y2)
    {
        std::ofstream(m_dir / "dump.txt") << "wait 1\ndump page\n";
        ChildProcess game;
        if (!game.start(arguments(0, m_dir / "dump.txt"), (m_dir / "dump.out").string()))
            return false;
        game.wait();
        Json::Value root;
        if (!e2e::readDump(m_dir / "page.json", root))
            return false;
        bool found[2] = {false, false};
        std::vector<const Json::Value*> stack = {&root};
        while (!stack.empty()) {
            const Json::Value* node = stack.back();
            stack.pop_back();
            for (int i = 0; i < 2; ++i) {
                if ((*node)["name"].asString() == "dot:" + std::to_string(i)) {
                    const Json::Value& box = (*node)["box"];
                    (i ? x2 : x1) = box[0].asFloat() + box[2].asFloat() / 2;
                    (i ? y2 : y1) = box[1].asFloat() + box[3].asFloat() / 2;
                    found[i] = true;
                }
            }
            for (const Json::Value& child : (*node)["children"])
                stack.push_back(&child);
        }
        return found[0] && found[1];
    }

    fs::path m_dir;
};

TEST_F(CrashTest, KillsWhileRecordingPassesNeverLeaveAMixedOrLowerState)
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(findDots(x1, y1, x2, y2));
    std::ofstream(m_dir / "pass.txt") << "wait 1\ndrag " << x1 << " " << y1 << " " << x2 << " " << y2
                                      << " 12\nwait 0.5\n";

    std::mt19937 generator(20261224);
    std::uniform_int_distribution<int> afterMarker(0, 40000);  // microseconds
    std::uniform_int_distribution<int> anyTime(0, 400000);
    const int kRuns = 36;
    int before = 0, recorded = 0, notRecorded = 0;
    Snapshot last = look(db());
    ASSERT_EQ(last.integrity, "ok");
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int index = last.progress - 1;  // the newest open level
        ChildProcess game;
        ASSERT_TRUE(game.start(arguments(index, m_dir / "pass.txt"), (m_dir / "run.out").string()));
        // One run in six dies at any moment of its life; the others just after the
        // stroke starts being stored.
        if (run % 6 == 5) {
            std::this_thread::sleep_for(std::chrono::microseconds(anyTime(generator)));
        } else {
            ASSERT_TRUE(game.waitForOutput("save anser json")) << game.output();
            std::this_thread::sleep_for(std::chrono::microseconds(afterMarker(generator)));
        }
        game.signal(SIGKILL);
        game.wait();

        const Snapshot now = look(db());
        ASSERT_EQ(now.integrity, "ok");
        EXPECT_GE(now.progress, last.progress) << "progress never goes down";
        ASSERT_EQ(now.levels.size(), last.levels.size());
        for (size_t i = 0; i < now.levels.size(); ++i) {
            SCOPED_TRACE("level index " + std::to_string(i));
            EXPECT_EQ(now.levels[i].passed == 1, now.levels[i].hasAnswer) << "the flag and the answer go together";
            if (now.levels[i].passed == 1) {
                EXPECT_GE(now.progress, int(i) + 2) << "a passed level opens the one after it";
            }
        }
        if (run % 6 == 5)
            ++before;
        else if (now.progress > last.progress)
            ++recorded;
        else
            ++notRecorded;
        last = now;
    }
    // Where the kills fell, for the log: both sides of the commit should be hit.
    std::printf("kills: %d at any time, %d after the pass was stored, %d before it was\n", before, recorded,
                notRecorded);
    EXPECT_GT(last.progress, 1) << "some passes got through";
}

}  // namespace
