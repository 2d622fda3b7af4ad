// The localized-string table read from XML files in a package folder, and the
// event timer and time stamps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <time.h>

#include "data/DataTestFolder.h"
#include "engine/platform/Language.h"
#include "common/LocalizedString.h"
#include "common/TimeUtility.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Checks text lookup by writing XML tables into the fixture's package folder, overriding the
// language and rebuilding the shared table from the matching file. The timer tests start and stop
// numbered slots of one shared object, and tell processor time from waiting by sleeping in one
// slot and spinning in another. The time stamps are formatted from a hand-filled local time, so
// their text is fixed.
class LocalizedStringTest : public DataTestFolder {
protected:
    void SetUp() override
    {
        DataTestFolder::SetUp();
        std::filesystem::create_directories(m_package + "/Localization");
    }
    void TearDown() override
    {
        // The shared table and the language override outlive a test, so both are dropped here;
        // otherwise the next test could start with this one's language.
        LocalizedString::resetSharedForTesting();
        engine::clearLanguageOverride();
        DataTestFolder::TearDown();
    }
    void writeTable(const char* suffix, const std::string& xml)
    {
        writeFile(m_package + "/Localization/Localization_" + suffix + ".xml", xml);
    }
    // The override comes first, then the reset, so that the accessor builds its table for the new
    // language. Finish with the pointer of an earlier call before calling this again, because the
    // reset drops the shared table.
    LocalizedString* freshTable(const char* lang)
    {
        engine::setLanguageOverride(lang);
        LocalizedString::resetSharedForTesting();
        return LocalizedString::sharedInstance();
    }
};

TEST_F(LocalizedStringTest, TableOfTheDeviceLanguage)
{
    writeTable("cn", R"(<strings><s key="title" value="一笔画"/></strings>)");
    // Each entry tries one rule: attribute order, an unknown attribute, a nested element with a
    // clashing key, a repeated key, entities, kept spaces and an element with no attributes.
    writeTable("en", R"(<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <string key="title" value="One Stroke"/>
  <string value="Level %d of %d" key="count" extra="ignored"><nested key="title" value="no"/>text</string>
  <string key="title" value="later entries lose"/>
  <string key="amp" value="a &amp; b &lt;c&gt;"/>
  <string key="spaced" value="  two  spaces  "/>
  <empty/>
</strings>)");

    LocalizedString* zh = freshTable("zh");
    EXPECT_EQ(LocalizedString::languageSuffix(), "cn");
    EXPECT_EQ(zh->getLocString("title"), "一笔画");

    LocalizedString* en = freshTable("en");
    EXPECT_EQ(LocalizedString::languageSuffix(), "en");
    // The six are both titles, count, amp, spaced and the bare empty element; the nested one is no
    // direct child of the root and is not counted.
    EXPECT_EQ(en->pairs().size(), 6u) << "every child element is an entry";
    EXPECT_EQ(en->getLocString("title"), "One Stroke");
    EXPECT_EQ(en->getLocString("amp"), "a & b <c>");
    EXPECT_EQ(en->getLocString("spaced"), "  two  spaces  ");
    // A key that is not found comes back as its own text.
    EXPECT_EQ(en->getLocString("nope"), "nope");
    EXPECT_EQ(en->getLocString("Title"), "Title") << "keys compare byte for byte";
    // One number fills one placeholder, so the second %d stays.
    EXPECT_EQ(en->getLocalizedString("count", 12), "Level 12 of %d");
    EXPECT_EQ(en->getLocalizedString("title", 12), "One Stroke");
    // Neither a string nor a double fits a %d, so both placeholders are left alone.
    EXPECT_EQ(en->getLocalizedString("count", "unused", 3.5), "Level %d of %d");
    // The fallback to the key happens before the number is filled in, so a missing key can itself
    // carry a placeholder.
    EXPECT_EQ(en->getLocalizedString("nope %d", 7), "nope 7");
}

TEST_F(LocalizedStringTest, MissingOrBrokenFilesGiveAnEmptyTable)
{
    const struct {
        const char* what;
        const char* xml;  // null: no file
        const char* logLine;
    } cases[] = {
        {"no file", nullptr, "can not read xml file"},
        {"empty file", "", "can not read xml file"},
        {"not xml", "just text", "no root element"},
        {"unclosed root", "<strings><s key=\"a\" value=\"b\"/>", "no root element"},
        // Repeated attributes are not well formed: the reader refuses the whole file
        // rather than guess which value counts.
        {"repeated attribute", "<r><s key=\"a\" value=\"1\"/><s key=\"b\" key=\"c\" value=\"x\"/></r>",
         "no root element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the case with no file would read whatever an earlier run of the loop had
        // written.
        std::filesystem::remove(m_package + "/Localization/Localization_en.xml");
        if (c.xml)
            writeTable("en", c.xml);
        // Several cases expect the same log line, so one left from the case before would satisfy
        // the check.
        m_log.clear();
        LocalizedString* en = freshTable("en");
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(en->pairs().empty());
        // Two of the broken files do hold an entry for "a"; getting the key back shows that
        // nothing read before the error was kept.
        EXPECT_EQ(en->getLocString("a"), "a");
    }
}

TEST_F(LocalizedStringTest, ShippedTablesHaveTheSameKeys)
{
    // From here the tables come from the real resource folder, not from the fixture's package.
    engine::FileAccess::shared()->setSearchFolders({ONESTROKE_RESOURCE_DIR});
    std::set<std::string> keys[2];
    const char* langs[] = {"zh", "en"};
    for (int i = 0; i < 2; ++i) {
        LocalizedString* table = freshTable(langs[i]);
        // Two empty tables would compare equal at the end, so emptiness has to stop the test here.
        ASSERT_FALSE(table->pairs().empty()) << langs[i];
        for (const auto& pair : table->pairs()) {
            EXPECT_FALSE(pair->key.empty());
            // Lookup takes the first entry of a key, so a repeated one would hide its later text.
            EXPECT_TRUE(keys[i].insert(pair->key).second) << "key twice: " << pair->key;
        }
    }
    EXPECT_EQ(keys[0], keys[1]);
}

class TimeUtilityTest : public DataTestFolder {};

TEST_F(TimeUtilityTest, EventSlotsZeroToNine)
{
    TimeUtility* timer = TimeUtility::sharedUtility();
    timer->startTiming(9);
    EXPECT_GE(timer->stopTime(9), 0);
    EXPECT_TRUE(loggedContaining("###EVENT9 : "));
    EXPECT_TRUE(loggedContaining("ms"));
    // 10 is the first number past the last slot, and -1 the first below slot 0.
    for (int bad : {10, -1, 1000}) {
        SCOPED_TRACE(bad);
        // The capture spans both calls, so the message is expected twice, once from the start and
        // once from the stop.
        CaptureStdout();
        timer->startTiming(bad);
        const int result = timer->stopTime(bad);
        EXPECT_EQ(GetCapturedStdout(),
                  "event id is too large, enlarge EVENT_ID_AMOUNT in TimeUtility\n"
                  "event id is too large, enlarge EVENT_ID_AMOUNT in TimeUtility\n");
        EXPECT_EQ(result, -1);
    }
}

TEST_F(TimeUtilityTest, CountsProcessorTimeNotWaiting)
{
    TimeUtility* timer = TimeUtility::sharedUtility();
    timer->startTiming(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_LT(timer->stopTime(3), 200) << "sleeping uses next to no processor time";

    // Spin for 150 ms of this thread's own processor time, read from a clock of its own,
    // so a busy machine that lends the test little of the processor cannot fail it.
    timer->startTiming(4);
    timespec start{}, now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    volatile long spin = 0;
    do {
        spin = spin + 1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    } while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < 150);
    EXPECT_GE(timer->stopTime(4), 50) << "a busy loop does";
    EXPECT_GE(timer->stopTime(4), 50) << "stopping does not clear the slot";
}

TEST(TimeStampTest, BothFormsOfALocalTime)
{
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(TimeUtility::time_stamp_string(t), "2026-03-05-07-08-09");
    // This form joins the bare numbers without padding: 2026, 3, 5, 7, 8, 9.
    EXPECT_EQ(TimeUtility::time_stamp_string2(t), "202635789");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 0;
    EXPECT_EQ(TimeUtility::time_stamp_string(t), "2026-12-31-23-59-00");
    EXPECT_EQ(TimeUtility::time_stamp_string2(t), "2026123123590");

    const std::string now = TimeUtility::time_stamp_string();
    // Four digits, five pairs and five dashes make 19; the dashes stand at 4, 7, 10, 13 and 16.
    ASSERT_EQ(now.size(), 19u);
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[16], '-');
}

}  // namespace
