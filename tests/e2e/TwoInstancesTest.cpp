// Two copies of the real game on one data folder: one started early and still
// holding the progress it read then, the other passing a later level in the meantime.
// When the first one passes a level of its own, the stored progress must not fall
// back to what it held in memory.
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EndToEnd.h"

namespace fs = std::filesystem;

namespace {

std::string firstValue(const fs::path& db, const std::string& sql)
{
    sqlite3* handle = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_text(st, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "<null>";
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return value;
}

class TwoInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/onestroke-two-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_TRUE(e2e::copyPackWithOneLineClassic(db(), "update dralcat set progress = 5 where catid = 1;"));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path db() const { return m_dir / "data" / "dral_0_2.db"; }
    std::vector<std::string> arguments(int index, const std::string& script) const
    {
        return e2e::levelRunArguments(m_dir / "data", m_dir / script, m_dir, index);
    }

    // The two dots of a level page, in window pixels, from a dump of it.
    bool dragOverTheLine(std::string& drag)
    {
        std::ofstream(m_dir / "dump.txt") << "wait 1\ndump page\n";
        ChildProcess game;
        if (!game.start(arguments(0, "dump.txt"), (m_dir / "dump.out").string()))
            return false;
        game.wait();
        Json::Value root;
        if (!e2e::readDump(m_dir / "page.json", root))
            return false;
        std::ostringstream points;
        for (int i = 0; i < 2; ++i) {
            const auto dots = e2e::findNodes(
                root, [i](const Json::Value& n) { return n["name"].asString() == "dot:" + std::to_string(i); });
            if (dots.size() != 1)
                return false;
            const Json::Value& box = (*dots[0])["box"];
            points << box[0].asFloat() + box[2].asFloat() / 2 << " " << box[1].asFloat() + box[3].asFloat() / 2 << " ";
        }
        drag = "drag " + points.str() + "12\n";
        return true;
    }

    fs::path m_dir;
};

TEST_F(TwoInstances, AnOlderProcessPassingALevelDoesNotLowerTheProgressAnotherStored)
{
    std::string drag;
    ASSERT_TRUE(dragOverTheLine(drag));
    ASSERT_EQ(firstValue(db(), "select progress from dralcat where catid = 1"), "5");
    // The older copy reads progress 5 and is stopped (a headless run keeps game time,
    // not the clock's) until the newer one has passed level 5 and ended; then it passes
    // level 1.
    std::ofstream(m_dir / "late.txt") << "wait 20\n" << drag << "wait 0.5\n";
    std::ofstream(m_dir / "soon.txt") << "wait 1\n" << drag << "wait 0.5\n";
    ChildProcess older;
    ASSERT_TRUE(older.start(arguments(0, "late.txt"), (m_dir / "older.out").string()));
    ASSERT_TRUE(older.waitForOutput("END PRINT DATA")) << older.output();
    older.signal(SIGSTOP);

    ChildProcess newer;
    ASSERT_TRUE(newer.start(arguments(4, "soon.txt"), (m_dir / "newer.out").string()));
    newer.wait();
    older.signal(SIGCONT);
    ASSERT_EQ(newer.exitCode(), 0) << newer.output();
    ASSERT_EQ(firstValue(db(), "select progress from dralcat where catid = 1"), "6") << newer.output();
    ASSERT_EQ(older.output().find("save anser json"), std::string::npos)
        << "the older copy passed before it was stopped; the test proves nothing";

    older.wait();
    ASSERT_EQ(older.exitCode(), 0) << older.output();
    EXPECT_NE(older.output().find("save anser json"), std::string::npos) << older.output();
    EXPECT_EQ(firstValue(db(), "select passed from drallevel where catid = 1 order by seq limit 1"), "1")
        << "the older copy's pass is stored";
    EXPECT_EQ(firstValue(db(), "select progress from dralcat where catid = 1"), "6") << "progress never falls";
}

}  // namespace
