// The note of a pass that a host keeps beside a data folder copied out later: its text,
// the note handed to the host before the pass is written, and a replay at the next start
// that records the pass (answer, passed flag, progress) and never lowers what is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestFolder.h"
#include "data/LevelManager.h"
#include "data/PassNote.h"
#include "engine/platform/DataSync.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class PassNoteTest : public DataTestFolder {
protected:
    void SetUp() override
    {
        DataTestFolder::SetUp();
        loadClassicOfTwoDotLevels(4);
    }
    void TearDown() override
    {
        engine::DataSync::setNoteHandler(nullptr);
        DataTestFolder::TearDown();
    }

    bool replay(const std::string& note)
    {
        CaptureStdout();
        const bool done = PassNote::replay(note);
        GetCapturedStdout();
        return done;
    }
    std::string stored(const std::string& column, int levelId)
    {
        return queryValue("select " + column + " from drallevel where level_id = " + std::to_string(levelId));
    }
    std::string storedProgress() { return queryValue("select progress from dralcat where catid = 1"); }
};

TEST_F(PassNoteTest, TextNamesCategoryLevelAndStroke)
{
    EXPECT_EQ(PassNote::text(1, 12, {0, 1}), "pass 1 12 0,1");
    EXPECT_EQ(PassNote::text(4, 1000001, {}), "pass 4 1000001");
    EXPECT_EQ(PassNote::text(1, 12, {0, 1}, true), "pass 1 12 0,1 nohint");
    EXPECT_EQ(PassNote::text(4, 1000001, {}, true), "pass 4 1000001 nohint");

    std::vector<std::string> kept;
    engine::DataSync::NoteKept answer;
    engine::DataSync::setNoteHandler([&](const std::string& note, engine::DataSync::NoteKept whenKept) {
        kept.push_back(note);
        answer = std::move(whenKept);
    });
    int answered = 0;
    PassNote::keep(1, 12, {1, 0}, false, [&answered](bool safe) { answered += safe ? 1 : 100; });
    EXPECT_EQ(kept, (std::vector<std::string>{"pass 1 12 1,0"}));
    EXPECT_EQ(answered, 0) << "the host answers when it holds the note, not before";
    ASSERT_TRUE(answer);
    answer(true);
    EXPECT_EQ(answered, 1);

    // Without a host that keeps notes the answer is at once: the writes are the files.
    engine::DataSync::setNoteHandler(nullptr);
    PassNote::keep(1, 12, {1, 0}, true, [&answered](bool safe) { answered += safe ? 1 : 100; });
    EXPECT_EQ(answered, 2);
    PassNote::keep(1, 12, {1, 0}, false);  // no answer asked for
}

TEST_F(PassNoteTest, ReplayRecordsThePassAsAPassDoes)
{
    ASSERT_TRUE(replay(PassNote::text(1, 12, {0, 1})));
    EXPECT_EQ(stored("passed", 12), "1");
    EXPECT_NE(stored("answer", 12).find("\"id\":1"), std::string::npos) << stored("answer", 12);
    EXPECT_EQ(storedProgress(), "4");  // level index 2 passed opens index 3

    // An older pass noted after it (or the same note again) lowers nothing.
    ASSERT_TRUE(replay(PassNote::text(1, 10, {1, 0})));
    ASSERT_TRUE(replay(PassNote::text(1, 12, {0, 1})));
    EXPECT_EQ(storedProgress(), "4");
    EXPECT_EQ(stored("passed", 10), "1");
}

// The star of a pass without a hint comes back with its tick; a note without the mark
// (as older builds wrote them) is a pass with a hint, and a later one takes no star away.
TEST_F(PassNoteTest, ReplayKeepsTheNoHintMark)
{
    struct Case {
        const char* note;
        int levelId;
        const char* noHint;  // the level's row in dralnohint afterwards
    };
    const Case cases[] = {
        {"pass 1 12 0,1 nohint", 12, "12"},
        {"pass 1 11 nohint", 11, "11"},  // a level with no stroke to store
        {"pass 1 10 0,1", 10, "<null>"},
        {"pass 1 12 1,0", 12, "12"},  // the same level again, with a hint: the star stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ASSERT_TRUE(replay(c.note));
        EXPECT_EQ(stored("passed", c.levelId), "1");
        EXPECT_EQ(queryValue("select max(level_id) from dralnohint where level_id = " + std::to_string(c.levelId)),
                  c.noHint);
    }
    EXPECT_EQ(storedProgress(), "4");
}

TEST_F(PassNoteTest, TextThatIsNoPassOfThisCopyIsLeftOut)
{
    const char* const refused[] = {
        "",
        "pass",
        "pass 1",
        "pass 1 ",
        "pass x 12",
        "pass 1 12 ",
        "pass 1 12 0,",
        "pass 1 12 0,,1",
        "pass 1 12 0;1",
        "pass 1 99999999999 0,1",
        "PASS 1 12 0,1",
        "pass 1 77 0,1",  // no such level
        "pass 2 12 0,1",  // level 12 is in category 1
        "pass 1 12 nohint nohint",
        "pass 1 12 0,1nohint",
        "pass 1 12 0,1 nohint ",
        "pass 1 nohint",
        "pass nohint",
    };
    for (const char* note : refused) {
        SCOPED_TRACE(note);
        m_log.clear();
        EXPECT_FALSE(replay(note));
        EXPECT_FALSE(m_log.empty()) << "a note left out says so";
    }
    EXPECT_EQ(storedProgress(), "1");
    EXPECT_EQ(queryValue("select count(*) from drallevel where passed = 1"), "0");
}

}  // namespace
