// The engine's non-graphical services: log sinks, file lookup and the data folder,
// the settings store on disk, and the language from the locale.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlatformFolder.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::FileAccess;
using engine::FileDescription;
using engine::SettingsStore;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // Saves the current value before changing it; a null value unsets the variable. The old text
    // is copied into a string first, because setenv may invalidate the pointer getenv returned.
    void set(const char* name, const char* value)
    {
        const char* old = getenv(name);
        m_saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores newest first, so that a variable set several times ends with its oldest saved
    // value. If XDG_DATA_HOME was set to a path and then to an empty text, the path is put back
    // first and the value from before the test last.
    ~EnvGuard()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        // Tells a variable that was unset from one that was set but empty; value is empty in both
        // cases.
        bool had;
    };
    std::vector<Saved> m_saved;
};

// Both sinks capture local vectors by reference, so each must be removed before the test returns.
// Sink a goes after the first line and therefore holds one line, while b receives both.
TEST(LogTest, LinesReachEverySinkUntilRemoved)
{
    std::vector<std::string> a, b;
    int ia = engine::addLogSink([&](const std::string& l) { a.push_back(l); });
    int ib = engine::addLogSink([&](const std::string& l) { b.push_back(l); });
    engine::setLogToStderr(false);
    ::testing::internal::CaptureStderr();
    engine::log("dot %d: %.2f,%.2f", 3, 1.5, -2.0);
    engine::removeLogSink(ia);
    // 5000 characters would show a fixed-size formatting buffer, since the text would arrive
    // shortened.
    engine::log("%s", std::string(5000, 'z').c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    engine::removeLogSink(ib);
    engine::setLogToStderr(true);
    EXPECT_EQ(a, std::vector<std::string>{"dot 3: 1.50,-2.00"});
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].size(), 5000u) << "long lines are not cut";
    EXPECT_EQ(err, "") << "standard error silenced";

    ::testing::internal::CaptureStderr();
    // Standard error gets a newline after the text, whereas the sinks above received the line
    // without one.
    engine::log("to stderr %d", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr 1\n");
}

class FileAccessTest : public PlatformFolder {};

// The package folder comes from the fixture, and a second folder is added behind it. A name
// present in both resolves to the package until the second folder is moved to the front.
TEST_F(FileAccessTest, PackagedFilesAreFoundAlongTheSearchFoldersInOrder)
{
    FileAccess* files = FileAccess::shared();
    const std::string second = m_root + "/second";
    fs::create_directories(second + "/a");
    writeFile(m_package + "/both.txt", "first");
    writeFile(second + "/both.txt", "second");
    // The explicit length of 3 is needed because a plain literal would end at the zero byte.
    writeFile(second + "/a/only.txt", std::string("x\0y", 3));
    // Added with a trailing slash, yet the paths found below hold a single one.
    files->addSearchFolder(second + "/");

    EXPECT_EQ(files->fullPathOf("both.txt"), m_package + "/both.txt");
    EXPECT_EQ(files->fullPathOf("a/only.txt"), second + "/a/only.txt");
    EXPECT_EQ(files->fullPathOf("missing.txt"), "");
    EXPECT_EQ(files->fullPathOf("a"), "") << "a folder is no file";
    // An absolute path is returned as it is when the file exists, and gives an empty result when
    // it doesn't.
    EXPECT_EQ(files->fullPathOf(second + "/both.txt"), second + "/both.txt");
    EXPECT_EQ(files->fullPathOf(second + "/none.txt"), "");

    // The second argument puts the folder ahead of the others, even though it is already in the
    // list.
    files->addSearchFolder(second, true);
    EXPECT_EQ(files->fullPathOf("both.txt"), second + "/both.txt");

    // The old content shows that a read replaces the buffer instead of appending to it; the failed
    // read further down must empty it as well.
    std::string bytes = "junk";
    EXPECT_TRUE(files->readBytes(files->fullPathOf("a/only.txt"), bytes));
    EXPECT_EQ(bytes, std::string("x\0y", 3)) << "read as bytes, zeros and all";
    EXPECT_FALSE(files->readBytes(m_root + "/none", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(files->readText(m_package + "/both.txt"), "first");
}

// Walks up the precedence from the lowest place: HOME, then XDG_DATA_HOME, then the variable named
// in the description, then a folder set by the host. The environment is read again on each
// getDataFolder call here, as the changes take effect without a new describe.
TEST_F(FileAccessTest, DataFolderOverridesAndIsCreatedOnFirstUse)
{
    FileAccess* files = FileAccess::shared();
    EnvGuard env;
    // A value inherited from the caller's environment would outrank the two folders tested first.
    env.set("PUZZLEBOX_DATA", nullptr);
    env.set("XDG_DATA_HOME", (m_root + "/xdg").c_str());
    env.set("HOME", (m_root + "/home").c_str());
    FileDescription description;
    description.applicationName = "puzzlebox";
    description.dataFolderVariable = "PUZZLEBOX_DATA";
    description.searchFolders = {m_package};
    files->describe(description);
    EXPECT_EQ(files->getApplicationName(), "puzzlebox");
    EXPECT_EQ(files->getDataFolder(), m_root + "/xdg/puzzlebox/");
    EXPECT_TRUE(fs::is_directory(m_root + "/xdg/puzzlebox"));

    env.set("XDG_DATA_HOME", "");
    EXPECT_EQ(files->getDataFolder(), m_root + "/home/.local/share/puzzlebox/") << "an empty variable is unset";

    env.set("PUZZLEBOX_DATA", (m_root + "/env/deep").c_str());
    EXPECT_EQ(files->getDataFolder(), m_root + "/env/deep/");
    EXPECT_TRUE(fs::is_directory(m_root + "/env/deep"));

    files->setDataFolder(m_root + "/flag");
    EXPECT_EQ(files->getDataFolder(), m_root + "/flag/") << "the host's flag wins";
    EXPECT_TRUE(fs::is_directory(m_root + "/flag"));

    // Describing again also replaces the folder given to setDataFolder above.
    description.dataFolder = m_root + "/described";
    files->describe(description);
    EXPECT_EQ(files->getDataFolder(), m_root + "/described/") << "a described folder is the flag";
}

TEST_F(FileAccessTest, AnUndescribedApplicationGetsTheEnginesDefaults)
{
    FileAccess* files = FileAccess::shared();
    EnvGuard env;
    env.set("XDG_DATA_HOME", (m_root + "/xdg").c_str());
    // Set on purpose to show it has no effect: the default description names no data folder
    // variable, so XDG_DATA_HOME decides.
    env.set("ONESTROKE_DATA_DIR", (m_root + "/not-the-engines").c_str());
    files->describe(FileDescription());
    EXPECT_EQ(files->getApplicationName(), "app");
    EXPECT_EQ(files->getSearchFolders(), std::vector<std::string>{"Resources"});
    EXPECT_EQ(files->getDataFolder(), m_root + "/xdg/app/") << "no variable of any game is read";
}

class SettingsStoreTest : public PlatformFolder {
protected:
    // The store is one shared object that outlives a test. Dropping it here makes the next
    // shared() call load from the folder in force then, not keep values from a deleted one.
    void TearDown() override
    {
        SettingsStore::reset();
        PlatformFolder::TearDown();
    }
};

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndAReload)
{
    // Forces a fresh load from this test's folder, whatever used the shared store before.
    SettingsStore::reset();
    SettingsStore* store = SettingsStore::shared();
    EXPECT_EQ(store->filePath(), m_data + "settings.json");
    EXPECT_EQ(store->getTextSetting("HLQ_KEY_IS_MUSIC_ON", "<none>"), "<none>");
    store->setTextSetting("HLQ_KEY_IS_MUSIC_ON", "off");
    store->setTextSetting("quote", "a \"b\"\n\xe4\xb8\xad");
    store->setNumberSetting("QZAD_NUMBER_KEY", -3);
    ASSERT_TRUE(store->flush());
    // Listing the whole folder, instead of checking for one file, also catches leftovers of the
    // save.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_data))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"}) << "no temporary file left";

    // reset drops the values in memory, so what is read next can only come from the file.
    SettingsStore::reset();
    store = SettingsStore::shared();
    EXPECT_EQ(store->getTextSetting("HLQ_KEY_IS_MUSIC_ON"), "off");
    EXPECT_EQ(store->getTextSetting("quote"), "a \"b\"\n\xe4\xb8\xad");
    EXPECT_EQ(store->getNumberSetting("QZAD_NUMBER_KEY", 9), -3);
    EXPECT_EQ(store->getNumberSetting("missing", 9), 9);

    // The 4 exists only in memory when the store is reset, so the flushed -3 comes back.
    store->setNumberSetting("QZAD_NUMBER_KEY", 4);
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::shared()->getNumberSetting("QZAD_NUMBER_KEY"), -3) << "not flushed, not kept";
}

// Covers two starts: with only UserDefault.json present it is renamed to settings.json, and with
// both present settings.json is read and the other stays untouched.
TEST_F(SettingsStoreTest, AnEarlierReleasesFileIsTakenOverAndANewerOneWins)
{
    const std::string earlier = m_data + "UserDefault.json";
    const std::string stored = "{\"integers\":{\"QZAD_NUMBER_KEY\":2},\"strings\":{\"HLQ_KEY_IS_MUSIC_ON\":\"off\"}}\n";
    writeFile(earlier, stored);
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::shared()->getTextSetting("HLQ_KEY_IS_MUSIC_ON"), "off");
    EXPECT_EQ(SettingsStore::shared()->getNumberSetting("QZAD_NUMBER_KEY"), 2);
    // The content is identical down to its compact spacing and final newline, so the file was
    // moved and not written anew.
    EXPECT_EQ(readFile(m_data + "settings.json"), stored);
    EXPECT_FALSE(fs::exists(earlier));

    EXPECT_TRUE(logged("settings: " + earlier + " renamed to " + m_data + "settings.json"));

    // Once the new file exists, an earlier one left beside it is not read, and the log
    // says which one is; a save leaves the earlier one as it is.
    const std::string older = "{\"strings\":{\"HLQ_KEY_IS_MUSIC_ON\":\"on\"}}\n";
    // The earlier file now says on where settings.json says off, so the value read below tells
    // which of them was used.
    writeFile(earlier, older);
    m_log.clear();
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::shared()->getTextSetting("HLQ_KEY_IS_MUSIC_ON"), "off");
    EXPECT_TRUE(logged("settings: both " + m_data + "settings.json and " + earlier + " are there: reading " + m_data +
                       "settings.json; " + earlier + " (an earlier release's file) is left unread and untouched"));
    SettingsStore::shared()->setNumberSetting("QZAD_NUMBER_KEY", 3);
    ASSERT_TRUE(SettingsStore::shared()->flush());
    EXPECT_EQ(readFile(earlier), older);
    // The spaces around the colon come from the store's own writer; the text taken over had none.
    EXPECT_NE(readFile(m_data + "settings.json").find("\"QZAD_NUMBER_KEY\" : 3"), std::string::npos);
}

// Whatever the file holds, loading must end in a usable empty store: each lookup returns its
// default and the log names the file.
TEST_F(SettingsStoreTest, GarbledOrTruncatedFileGivesAnEmptyStoreAndALogLine)
{
    SettingsStore::reset();
    SettingsStore::shared()->setTextSetting("k", "v");
    SettingsStore::shared()->setNumberSetting("n", 5);
    ASSERT_TRUE(SettingsStore::shared()->flush());
    const std::string whole = readFile(m_data + "settings.json");
    const std::string cases[] = {
        whole.substr(0, whole.size() / 2),  // truncated
        "\x01\x02garbage\xff",
        std::string(5000, '['),  // deeper than the JSON library allows
        "[1,2,3]",
    };
    for (const std::string& bytes : cases) {
        // Shortened because one case is 5000 brackets long.
        SCOPED_TRACE(bytes.substr(0, 16));
        writeFile(m_data + "settings.json", bytes);
        m_log.clear();
        // The file is read when the store is created, so each case needs a reset after its bytes
        // are written.
        SettingsStore::reset();
        EXPECT_EQ(SettingsStore::shared()->getTextSetting("k", "<none>"), "<none>");
        EXPECT_EQ(SettingsStore::shared()->getNumberSetting("n", -1), -1);
        EXPECT_TRUE(loggedContaining("settings.json")) << "the log names the file";
    }
    // The deep ones are refused before the JSON library, which would throw where nothing
    // catches (the browser build); a comment holding a quote does not hide the depth.
    for (const std::string& deep : {std::string(5000, '['), "// \"\n" + std::string(10000, '[')}) {
        SCOPED_TRACE(deep.substr(0, 8));
        // In the second text the comment contains a single quote mark. A depth count that took it
        // for the start of a string would skip all 10000 brackets after it.
        writeFile(m_data + "settings.json", deep);
        m_log.clear();
        SettingsStore::reset();
        EXPECT_EQ(SettingsStore::shared()->getTextSetting("k", "<none>"), "<none>");
        EXPECT_TRUE(loggedContaining("nested deeper than 100 levels"));
    }
    // The store still works and replaces the broken file.
    SettingsStore::shared()->setTextSetting("k", "again");
    // The file on disk is still the deeply nested one, so this save has to overwrite content the
    // store refused to load.
    ASSERT_TRUE(SettingsStore::shared()->flush());
    SettingsStore::reset();
    EXPECT_EQ(SettingsStore::shared()->getTextSetting("k"), "again");
}

// A flush that would write what the file already holds leaves it alone (no write, no
// sync): the file keeps its own bytes. A changed value, a value set back after a write,
// a missing file or one that could not be read is written.
TEST_F(SettingsStoreTest, AFlushWritesOnlyWhatTheFileDoesNotHoldYet)
{
    const std::string path = m_data + "settings.json";
    // Spaced differently from what the store writes, so that any rewrite, even with equal values,
    // would change the bytes and be noticed.
    const std::string compact = "{\"strings\":{\"HLQ_KEY_IS_MUSIC_ON\":\"on\"}}";
    writeFile(path, compact);
    SettingsStore::reset();
    SettingsStore* store = SettingsStore::shared();
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(path), compact) << "nothing changed";
    store->setTextSetting("HLQ_KEY_IS_MUSIC_ON", "on");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(path), compact) << "set to the value it had";

    store->setTextSetting("HLQ_KEY_IS_MUSIC_ON", "off");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(path), store->text());
    // The value equals the one first loaded, but the file now says off. The comparison must
    // therefore be with what was last written, not with what was loaded at the start.
    store->setTextSetting("HLQ_KEY_IS_MUSIC_ON", "on");
    ASSERT_TRUE(store->flush());
    EXPECT_NE(readFile(path).find("\"on\""), std::string::npos) << "set back after a write";

    // No value has changed since the last save, so the flush must also notice that the file is
    // gone.
    fs::remove(path);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(path), store->text()) << "the file was gone";

    // The store is empty after this load and nothing is set, yet the flush must still write, or
    // the garbage would stay.
    writeFile(path, "\x01garbage");
    SettingsStore::reset();
    store = SettingsStore::shared();
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(path), store->text()) << "an unreadable file is replaced";
}

// Keys and values that are not valid UTF-8 (or hold control bytes) come back byte for
// byte after a save and a load, and a second save writes the same file.
TEST_F(SettingsStoreTest, TextsComeBackByteForByteInAStableOrder)
{
    // Texts with a zero byte are built with explicit lengths, 10 and 3, because a literal alone
    // would stop at the zero.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"lone\xff", "value\xfe"},
        {"cut\xe4\xb8", "\xe4\xb8"},                // a sequence cut short
        {"overlong\xc0\xaf", "\xc0\xaf"},           // '/' spelt in two bytes
        {"surrogate\xed\xa0\x80", "\xed\xa0\x80"},  // U+D800
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"controls\x01\x1f", "tab\tline\nquote\"back\\"},
        {"\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad\xe6\x96\x87"},  // valid Chinese stays as it is
        {"HLQ_KEY_IS_MUSIC_ON", "on"},
    };
    SettingsStore::reset();
    for (const auto& kv : texts)
        SettingsStore::shared()->setTextSetting(kv.first, kv.second);
    // Number keys must survive invalid bytes just as text keys do.
    SettingsStore::shared()->setNumberSetting("n\xff", 7);
    ASSERT_TRUE(SettingsStore::shared()->flush());
    const std::string first = readFile(m_data + "settings.json");

    SettingsStore::reset();
    SettingsStore* store = SettingsStore::shared();
    for (const auto& kv : texts) {
        SCOPED_TRACE(kv.first);
        EXPECT_EQ(store->getTextSetting(kv.first, "<none>"), kv.second);
    }
    EXPECT_EQ(store->getNumberSetting("n\xff", -1), 7);
    // ef bf bd is U+FFFD in UTF-8. Had the invalid ff been replaced by it on saving or loading,
    // the value would be found under this key.
    EXPECT_EQ(store->getTextSetting("lone\xef\xbf\xbd", "<none>"), "<none>") << "no replacement character";
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(m_data + "settings.json"), first);

    // Keys in the file are in byte order, whatever order they were set in.
    const size_t a = first.find("\"HLQ_KEY_IS_MUSIC_ON\"");
    // Searching for the raw ff also shows that the byte stands in the file unescaped.
    const size_t b = first.find("\"lone\xff\"");
    const size_t c = first.find("\"\xe4\xb8\xad\xe6\x96\x87\"");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    // The first bytes decide: H is 48, l is 6c and the Chinese key starts with e4, compared as
    // unsigned values. With signed chars e4 would be negative and sort first.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

// An entry of the wrong kind counts as missing and does not spoil its neighbours: a and n still
// load. Nothing is converted, so the text "8" does not become 8 and 1.5 is not cut to 1.
// 99999999999 is beyond the 32-bit maximum of 2147483647 and gives the default instead of a
// wrapped number.
TEST_F(SettingsStoreTest, ValuesOfTheWrongKindAreSkipped)
{
    writeFile(m_data + "settings.json",
              R"({"strings":{"a":"yes","b":3,"c":null},"integers":{"n":7,"big":99999999999,"s":"8","r":1.5}})");
    SettingsStore::reset();
    SettingsStore* store = SettingsStore::shared();
    EXPECT_EQ(store->getTextSetting("a"), "yes");
    EXPECT_EQ(store->getTextSetting("b", "-"), "-");
    EXPECT_EQ(store->getNumberSetting("n"), 7);
    EXPECT_EQ(store->getNumberSetting("big", -1), -1);
    EXPECT_EQ(store->getNumberSetting("s", -1), -1);
    EXPECT_EQ(store->getNumberSetting("r", -1), -1);
}

// LC_ALL comes before LC_MESSAGES and that before LANG, and the first one that is not empty
// decides alone. With fr_FR, zh_TW and en_US the result is Other: an unsupported language does not
// pass the choice on to the next variable. The C locale and no locale at all both count as
// English.
TEST(LanguageTest, LocaleVariablesInOrderAndTheOverride)
{
    EnvGuard env;
    // The override is shared by the process and outranks the locale, so one left set would decide
    // every case below.
    engine::clearLanguageOverride();
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        engine::Language expected;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", engine::Language::Chinese},
        {nullptr, nullptr, "en_GB.UTF-8", engine::Language::English},
        {nullptr, nullptr, "de_DE.UTF-8", engine::Language::Other},
        {nullptr, nullptr, "C.UTF-8", engine::Language::English},
        {nullptr, nullptr, nullptr, engine::Language::English},
        {nullptr, "zh_TW", "en_US", engine::Language::Chinese},
        {"fr_FR", "zh_TW", "en_US", engine::Language::Other},
        {"", "", "zh_HK", engine::Language::Chinese},  // empty values do not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + "/" + (c.messages ? c.messages : "-") + "/" +
                     (c.lang ? c.lang : "-"));
        // All three are set for each case, with null unsetting, so nothing carries over from the
        // previous one.
        env.set("LC_ALL", c.all);
        env.set("LC_MESSAGES", c.messages);
        env.set("LANG", c.lang);
        EXPECT_EQ(engine::getDeviceLanguage(), c.expected);
    }
    env.set("LC_ALL", "zh_CN");
    engine::setLanguageOverride("en");
    EXPECT_EQ(engine::getDeviceLanguage(), engine::Language::English);
    engine::setLanguageOverride("zh");
    // The locale now disagrees with the override, so Chinese can only come from the override.
    env.set("LC_ALL", "en_US");
    EXPECT_EQ(engine::getDeviceLanguage(), engine::Language::Chinese);
    // With the zh override gone, LC_ALL decides again, and it is en_US by now.
    engine::setLanguageOverride("xx");
    EXPECT_EQ(engine::getDeviceLanguage(), engine::Language::English) << "any other code clears it";
    engine::clearLanguageOverride();
}

TEST(ClockTest, CountsProcessorTimeOfThisProcess)
{
    const std::clock_t start = engine::processorTime();
    // volatile keeps the compiler from removing the loop, which has to use enough processor time
    // for the clock to advance. Sleeping would not do, as it uses hardly any.
    volatile double sink = 0;
    for (int i = 0; i < 20000000; ++i)
        sink = sink + i * 0.5;
    EXPECT_GT(engine::processorTime(), start);
}

TEST(ClockTest, CurrentTimeIsTheCalendarUnlessFixed)
{
    // The reading is bracketed by two calendar readings instead of compared for equality, because
    // a second may pass between the calls.
    const std::time_t before = std::time(nullptr);
    const std::time_t now = engine::currentTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
    engine::setFixedTime(86400);
    EXPECT_EQ(engine::currentTime(), 86400);
    EXPECT_EQ(engine::currentTime(), 86400) << "a fixed clock does not move";
    // The fixed time is global and would otherwise stay in force for later tests. The last check
    // tells the two clocks apart, since 86400 is just one day after the epoch.
    engine::clearFixedTime();
    EXPECT_GE(engine::currentTime(), before);
}

}  // namespace
