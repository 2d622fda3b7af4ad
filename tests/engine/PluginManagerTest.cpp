// The plug-in manager over real shared libraries built by the test build (see
// tests/plugins), installed under the names the game loads in temporary folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "EngineTest.h"
#include "engine/PluginManager.h"
#include "engine/PluginArg.h"
#include "engine/AdsPluginApi.h"
#include "engine/AnalyticsPluginApi.h"
#include "engine/SharePluginApi.h"
#include "engine/platform/FileAccess.h"
#include "support/PluginFolder.h"

using engine::PluginKind;
using engine::PluginManager;

namespace {

// The manager is shared by the whole process, so a test starts by pointing it at fresh temporary
// folders and ends by shutting it down. A test installs test libraries under chosen names, asks
// for them by name and kind, and then reads the outcome from the returned pointer and from the
// log, where the manager's lines start with "PluginManager:" and a plug-in's lines with its own
// name in brackets.
class PluginManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_FALSE(m_first.path().empty());
        engine::FileAccess::shared()->setDataFolder(m_data.path());
        // The order counts: m_first is searched before m_second. The data folder is not listed
        // here, because the manager adds its "plugins" subfolder to the end by itself.
        manager()->setSearchFolders({m_first.path(), m_second.path()});
    }
    void TearDown() override
    {
        // Plug-ins are closed before the engine fixture goes down, and the folder list is emptied
        // so that the next test does not inherit it. shared() is called again right after
        // shutdown(), so it has to give a usable manager at that point too.
        PluginManager::shutdown();
        manager()->setSearchFolders({});
        EngineTest::TearDown();
    }
    PluginManager* manager() const { return PluginManager::shared(); }
    // Counts the manager's own lines only, which lets a test demand exactly one explanation for a
    // refusal whatever the plug-ins themselves have logged.
    int managerLines() const { return logCount("PluginManager:"); }

    // As members these are destroyed after TearDown() has run, so the folders outlive the plug-ins
    // that were loaded from them.
    PluginFolder m_first, m_second, m_data;
};

// Keeps each report at the same index of three parallel lists, so codes[1], messages[1] and
// threads[1] belong together. There is no lock, because results are expected on the main thread
// inside a step.
struct Listener : engine::ShareResultListener {
    void onShareResult(int code, const std::string& message) override
    {
        codes.push_back(code);
        messages.push_back(message);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<int> codes;
    std::vector<std::string> messages;
    std::vector<std::thread::id> threads;
};

}  // namespace

// Each name breaks at a different stage: the name itself, finding the file, loading it, looking up
// its entry point, comparing versions, opening it and checking its kind. All the cases ask for an
// ads plug-in, which makes the working social library the wrong kind.
TEST_F(PluginManagerTest, EveryUnusableLibraryGivesNullAndOneLineSayingWhy)
{
    ASSERT_TRUE(m_first.install("NoEntry", "recording_no_entry"));
    ASSERT_TRUE(m_first.install("OldAbi", "recording_wrong_abi"));
    ASSERT_TRUE(m_first.install("Refuses", "recording_refuses"));
    ASSERT_TRUE(m_first.install("Social", "recording_social"));
    ASSERT_TRUE(m_first.write("Garbage.so", "this is not a shared library"));
    // The expected text is a fragment of the log line, so the temporary paths need not be spelled
    // out. For "../Social" the complaint is about the name, not about a file that could not be
    // found.
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Missing", "no plug-in Missing (Missing.so in "},
        {"NoEntry", "has no engine_plugin_entry; not a plug-in"},
        {"OldAbi", "is built for plug-in interface version 99, this engine has version 1"},
        {"Refuses", "Refuses refused to open"},
        {"Social", "Social is a social plug-in, not ads"},
        {"Garbage", "cannot load Garbage from "},
        {"../Social", "is not a plug-in name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count of one below would also take in the lines of the earlier cases.
        m_log.clear();
        EXPECT_EQ(manager()->loadPlugin(c.name, PluginKind::Ads), nullptr);
        EXPECT_EQ(managerLines(), 1);
        EXPECT_TRUE(logContains(c.expected)) << (m_log.empty() ? "" : m_log.back());
        // A failed load must leave no entry behind. The last check of this test depends on it,
        // since it loads Social again under the right kind.
        EXPECT_FALSE(manager()->isLoaded(c.name));
    }
    // A refused kind does not stop the same library from loading as what it is.
    EXPECT_NE(dynamic_cast<engine::SharePluginApi*>(manager()->loadPlugin("Social", PluginKind::Social)), nullptr);
}

TEST_F(PluginManagerTest, FoldersAreSearchedInOrderWithTheDataFolderLast)
{
    // AdsGDT is put into all three folders, each time as a different kind of library, so the kind
    // that loads tells which folder won. Only the copy in m_first is an ads plug-in; had another
    // folder been taken first, the load would be refused.
    ASSERT_TRUE(m_second.install("AdsGDT", "recording_social"));
    ASSERT_TRUE(m_first.install("AdsGDT", "recording_ads"));
    std::filesystem::create_directories(m_data.path() + "/plugins");
    // Stats exists in the data folder alone, so loading it shows that the search goes on to the
    // last folder after the first two had nothing.
    std::filesystem::create_symlink(PluginFolder::built("recording_analytics"), m_data.path() + "/plugins/Stats.so");
    std::filesystem::create_symlink(PluginFolder::built("recording_analytics"), m_data.path() + "/plugins/AdsGDT.so");

    EXPECT_NE(dynamic_cast<engine::AdsPluginApi*>(manager()->loadPlugin("AdsGDT", PluginKind::Ads)), nullptr);
    EXPECT_NE(dynamic_cast<engine::AnalyticsPluginApi*>(manager()->loadPlugin("Stats", PluginKind::Analytics)),
              nullptr);
    std::vector<std::string> folders = manager()->searchFolders();
    // Two folders set by the fixture plus the one the manager adds make three.
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], m_first.path());
    EXPECT_EQ(folders[2], m_data.path() + "/plugins");
    EXPECT_TRUE(logContains("[Stats] open " + m_data.path() + "/"));  // the data folder handed to the plug-in
}

TEST_F(PluginManagerTest, ANameIsOpenedOnceAndClosedOnUnloadOrEnd)
{
    // The same library goes in under two names. Its log lines carry the name it was loaded as,
    // which keeps the opens and closes of the two apart.
    ASSERT_TRUE(m_first.install("AdsGDT", "recording_ads"));
    ASSERT_TRUE(m_first.install("AdsBunion", "recording_ads"));
    engine::Plugin* gdt = manager()->loadPlugin("AdsGDT", PluginKind::Ads);
    ASSERT_NE(gdt, nullptr);
    // A second request returns the same pointer, and the count below shows that the library was
    // not opened again to get it.
    EXPECT_EQ(manager()->loadPlugin("AdsGDT", PluginKind::Ads), gdt);
    EXPECT_EQ(logCount("[AdsGDT] open"), 1);
    // Asked again as another kind: refused, and the loaded one stays.
    EXPECT_EQ(manager()->loadPlugin("AdsGDT", PluginKind::Social), nullptr);
    EXPECT_TRUE(manager()->isLoaded("AdsGDT"));

    // This one is left loaded on purpose: AdsGDT is closed by name, AdsBunion by shutdown(), so
    // both ways of closing are covered.
    ASSERT_NE(manager()->loadPlugin("AdsBunion", PluginKind::Ads), nullptr);
    manager()->unloadPlugin("AdsGDT");
    EXPECT_EQ(logCount("[AdsGDT] close"), 1);
    EXPECT_FALSE(manager()->isLoaded("AdsGDT"));
    manager()->unloadPlugin("AdsGDT");  // not loaded: nothing
    PluginManager::shutdown();
    EXPECT_EQ(logCount("[AdsBunion] close"), 1);
    EXPECT_FALSE(manager()->isLoaded("AdsBunion"));
    // Loading after an unload opens the library afresh.
    ASSERT_NE(manager()->loadPlugin("AdsGDT", PluginKind::Ads), nullptr);
    // The log has not been cleared in this test, so the count is the first open plus this one.
    EXPECT_EQ(logCount("[AdsGDT] open"), 2);
}

TEST_F(PluginManagerTest, CallsReachThePluginWithTheirArguments)
{
    ASSERT_TRUE(m_first.install("AnalyticsUmeng", "recording_analytics"));
    ASSERT_TRUE(m_first.install("AdsGDT", "recording_ads"));
    auto* analytics =
        dynamic_cast<engine::AnalyticsPluginApi*>(manager()->loadPlugin("AnalyticsUmeng", PluginKind::Analytics));
    auto* ads = dynamic_cast<engine::AdsPluginApi*>(manager()->loadPlugin("AdsGDT", PluginKind::Ads));
    ASSERT_TRUE(analytics && ads);

    // Arguments go in as pointers and a null pointer ends the list. The number 0 is wrapped in a
    // PluginArg and passed by address, so it cannot be taken for that end. With no arguments, as
    // for updateOnlineConfig, the null pointer follows the name directly.
    engine::PluginArg key(""), zero(0), tag("ob_74pb");
    analytics->callMethod("startSessionWithParams", &key, &zero, &tag, nullptr);
    analytics->callMethod("updateOnlineConfig", nullptr);
    analytics->setDebugMode(true);
    analytics->startSession("k");
    analytics->stopSession();
    analytics->setExceptionCapture(true);
    analytics->setSessionContinueMillis(10000);
    // The version is a return value, so it is compared directly instead of through the log. It
    // contains the installed name, which shows that the answer comes from this plug-in.
    EXPECT_EQ(analytics->getVersion(), "rec-1.0 AnalyticsUmeng");
    ads->setDeveloperInfo({{"AppID", "1234567890"}, {"BannerPosID", "9"}});
    ads->showAds(0, 20, 4);
    ads->hideAds(0);

    // The lines use the plug-in's own names for the calls, which can differ from the engine's:
    // setDeveloperInfo arrives as configureDeveloperInfo and setExceptionCapture as
    // setCaptureExceptions. A count of one rules out both a lost call and a doubled one.
    for (const char* line : {
             "[AnalyticsUmeng] callFunction startSessionWithParams text:\"\" int:0 text:\"ob_74pb\"",
             "[AnalyticsUmeng] callFunction updateOnlineConfig",
             "[AnalyticsUmeng] setDebugMode 1",
             "[AnalyticsUmeng] startSession \"k\"",
             "[AnalyticsUmeng] stopSession",
             "[AnalyticsUmeng] setCaptureExceptions 1",
             "[AnalyticsUmeng] setSessionContinueMillis 10000",
             "[AdsGDT] configureDeveloperInfo AppID=1234567890 BannerPosID=9",
             "[AdsGDT] showAds 0 20 4",
             "[AdsGDT] hideAds 0",
         })
        EXPECT_EQ(logCount(line), 1) << line;
}

TEST_F(PluginManagerTest, ShareResultsReachTheListenerOnTheMainThreadInsideAStep)
{
    ASSERT_TRUE(m_first.install("SocialWeibo", "recording_social"));
    auto* social = dynamic_cast<engine::SharePluginApi*>(manager()->loadPlugin("SocialWeibo", PluginKind::Social));
    ASSERT_NE(social, nullptr);
    Listener listener;
    social->setResultListener(&listener);

    // The test plug-in takes its orders from the share's own fields: "code" is the result code to
    // report, and "text" comes back in the message after "shared: ".
    social->share({{"text", "now"}, {"code", "0"}});
    EXPECT_TRUE(listener.codes.empty()) << "a result reported inside share() waits for the step";
    steps(1);
    ASSERT_EQ(listener.codes.size(), 1u);
    EXPECT_EQ(listener.codes[0], 0);
    EXPECT_EQ(listener.messages[0], "shared: now");

    social->share({{"text", "later"}, {"code", "1"}, {"thread", "yes"}});
    // This report comes from the plug-in's own thread, so the step that delivers it cannot be
    // foretold. The loop tries up to 400 times with 5 ms between, about two seconds, and stops as
    // soon as the second result is in.
    for (int i = 0; i < 400 && listener.codes.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        steps(1);
    }
    ASSERT_EQ(listener.codes.size(), 2u);
    EXPECT_EQ(listener.codes[1], 1);
    EXPECT_EQ(listener.messages[1], "shared: later");
    // Reported on another thread but received on this one: the result was handed over inside
    // steps(), not called straight from the plug-in.
    EXPECT_EQ(listener.threads[1], std::this_thread::get_id());
}

TEST_F(PluginManagerTest, AResultPendingWhenThePluginIsUnloadedIsDropped)
{
    ASSERT_TRUE(m_first.install("SocialWeibo", "recording_social"));
    auto* social = dynamic_cast<engine::SharePluginApi*>(manager()->loadPlugin("SocialWeibo", PluginKind::Social));
    ASSERT_NE(social, nullptr);
    Listener listener;
    social->setResultListener(&listener);
    // No step runs between the share and the unload, so the result cannot have been delivered
    // before the plug-in goes.
    social->share({{"text", "gone"}, {"thread", "yes"}});
    manager()->unloadPlugin("SocialWeibo");  // joins the plug-in's thread, which has reported
    // These steps give a result left in the queue its chance to arrive; without them the list
    // would be empty whatever the unload did.
    steps(2);
    EXPECT_TRUE(listener.codes.empty());
}

// A plug-in that breaks its promise and reports after it was closed and unloaded: the
// report names a ticket that is gone, so nothing freed is touched (the sanitizer build
// runs this) and nothing reaches the listener.
TEST_F(PluginManagerTest, AResultReportedAfterThePluginWasUnloadedIsDropped)
{
    ASSERT_TRUE(m_first.install("SocialWeibo", "recording_social"));
    // The late report races with the unload and the steps, so the scene is played five times to
    // meet different timings.
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        // The wait below ends at the "is dropped" line, so a line left from the previous run would
        // end it before this run's report had come.
        m_log.clear();
        auto* social = dynamic_cast<engine::SharePluginApi*>(manager()->loadPlugin("SocialWeibo", PluginKind::Social));
        ASSERT_NE(social, nullptr);
        Listener listener;
        social->setResultListener(&listener);
        social->share({{"text", "late"}, {"late", "yes"}});
        manager()->unloadPlugin("SocialWeibo");
        // Nothing reaches the listener here, so the log line is the only sign that the report has
        // come in. The wait is at most 400 rounds of 2 ms, a little under a second plus the steps.
        for (int i = 0; i < 400 && logCount("is closed or unknown, is dropped") == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            steps(1);
        }
        EXPECT_EQ(logCount("is closed or unknown, is dropped"), 1);
        EXPECT_TRUE(listener.codes.empty());
    }
}

TEST_F(PluginManagerTest, EachShareDeliversOnlyItsFirstReport)
{
    ASSERT_TRUE(m_first.install("SocialWeibo", "recording_social"));
    auto* social = dynamic_cast<engine::SharePluginApi*>(manager()->loadPlugin("SocialWeibo", PluginKind::Social));
    ASSERT_NE(social, nullptr);
    Listener listener;
    social->setResultListener(&listener);
    // "repeat" makes the plug-in report this share many times over. The second share must still
    // get its own result, so the limit of one holds per share and not per plug-in. It names no
    // code and is reported with 0.
    social->share({{"text", "first"}, {"code", "3"}, {"repeat", "50"}});
    social->share({{"text", "second"}});
    steps(1);
    EXPECT_EQ(listener.messages, (std::vector<std::string>{"shared: first", "shared: second"}));
    EXPECT_EQ(listener.codes, (std::vector<int>{3, 0}));
    // The repeats are logged once together, not once each, so a plug-in that keeps reporting
    // cannot flood the log.
    EXPECT_EQ(logCount("was reported again; only its first result is shown"), 1);
}

TEST_F(PluginManagerTest, TheGameLogsWhereEachPluginCameFrom)
{
    ASSERT_TRUE(m_first.install("AdsGDT", "recording_ads"));
    ASSERT_NE(manager()->loadPlugin("AdsGDT", PluginKind::Ads), nullptr);
    // The line gives the path the search found and, in brackets, the real file behind it with
    // links resolved, hence the canonical path of the built library.
    EXPECT_TRUE(logContains("PluginManager: loaded AdsGDT from " + m_first.path() + "/AdsGDT.so (" +
                            std::filesystem::canonical(PluginFolder::built("recording_ads")).string() + ")"));
}

// The places a plug-in is loaded from: the file and every folder up to "/" owned by the
// player or root and writable by no one else, a sticky folder allowed above the one
// holding it. Each case lays out root/outer/inner/AdsGDT.so (a copy of the test library,
// whose load-time code marks a file) in a folder of /tmp, so /tmp's own sticky bit is on
// the way of every case. The other user is uid 65534 (nobody); a case that needs it is
// skipped where the test cannot give files away.
TEST_F(PluginManagerTest, APluginIsLoadedOnlyWhereNoOneButThePlayerOrRootCanChangeIt)
{
    namespace fs = std::filesystem;
    // The library's load-time code creates this file when it runs. It lies in the data folder,
    // away from the folders whose modes and owners the cases change.
    const std::string mark = m_data.path() + "/loaded-mark";
    ::setenv("RECORDING_LOADED_MARK", mark.c_str(), 1);
    // The values index the array at[] in the loop, so both must keep the same order: the file is
    // 1, inner is 2, outer is 3.
    enum Place { kNone, kFile, kInner, kOuter };
    const uid_t other = 65534;
    // ownedByOther is the place given to the other user, offender the place the log must blame,
    // and rule the start of the reason. Modes are octal: in 0775 the middle 7 contains the group's
    // write bit, in 0757 the last 7 contains everyone's, and the leading 1 of 01777 is the sticky
    // bit.
    const struct {
        const char* what;
        unsigned fileMode, innerMode, outerMode;
        Place ownedByOther;
        Place offender;
        const char* rule;
    } cases[] = {
        {"only the player writes", 0755, 0755, 0755, kNone, kNone, ""},
        {"a read-only file in private folders", 0500, 0700, 0700, kNone, kNone, ""},
        {"a sticky world-writable parent", 0755, 0755, 01777, kNone, kNone, ""},
        {"the file writable by every user", 0757, 0755, 0755, kNone, kFile, "can be written by every user (mode 0757)"},
        {"the file writable by its group", 0775, 0755, 0755, kNone, kFile, "can be written by its group (mode 0775"},
        {"the file owned by another user", 0755, 0755, 0755, kFile, kFile, "is owned by user 65534"},
        {"a group-writable folder", 0755, 0775, 0755, kNone, kInner,
         "can be written by its group (mode 0775, as a umask of 002 makes folders; chmod g-w "},
        {"a world-writable folder", 0755, 0777, 0755, kNone, kInner, "can be written by every user (mode 0777)"},
        {"a sticky world-writable folder holding it", 0755, 01777, 0755, kNone, kInner,
         "can be written by other users (mode 1777): a sticky folder is safe only above the folder holding a "
         "plug-in"},
        {"a folder owned by another user", 0755, 0755, 0755, kInner, kInner, "is owned by user 65534"},
        {"a world-writable parent, not sticky", 0755, 0755, 0777, kNone, kOuter,
         "can be written by every user (mode 0777) and is not sticky"},
        {"a group-writable parent", 0755, 0755, 0775, kNone, kOuter, "can be written by its group (mode 0775"},
        {"a parent owned by another user", 0755, 0755, 0755, kOuter, kOuter, "is owned by user 65534"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PluginFolder root;
        // The log lines are compared as text and name real paths, so any link on the way to the
        // temporary folder is resolved first.
        const std::string outer = fs::canonical(root.path()).string() + "/outer";
        const std::string inner = outer + "/inner";
        const std::string file = inner + "/AdsGDT.so";
        fs::create_directories(inner);
        // A copy, not a link: changing the mode or owner through a link would change the built
        // library itself, and the folders checked would include those of the build.
        fs::copy_file(PluginFolder::built("recording_ads"), file);
        const std::string at[] = {"", file, inner, outer};
        // Giving a file away normally needs root. A case skipped here has loaded nothing and not
        // yet changed the search folders, so it has nothing to undo.
        if (c.ownedByOther != kNone && ::chown(at[c.ownedByOther].c_str(), other, other) != 0) {
            std::cout << "skipped (cannot give " << at[c.ownedByOther] << " away): " << c.what << "\n";
            continue;
        }
        // All three modes are set outright, even the plain 0755, because the umask shapes the
        // modes of newly made folders and could itself add or remove the bit under test.
        fs::permissions(file, fs::perms(c.fileMode));
        fs::permissions(inner, fs::perms(c.innerMode));
        fs::permissions(outer, fs::perms(c.outerMode));
        manager()->setSearchFolders({inner});
        // A mark left by an earlier case that loaded would make a refusal look as if the code had
        // run. Removing a file that is not there is no error.
        fs::remove(mark);
        m_log.clear();

        engine::Plugin* plugin = manager()->loadPlugin("AdsGDT", PluginKind::Ads);
        if (c.offender == kNone) {
            EXPECT_NE(plugin, nullptr);
            // Seeing the mark after a good load proves that it works, which gives its absence in
            // the refused cases a meaning.
            EXPECT_TRUE(fs::exists(mark));
            EXPECT_TRUE(logContains("PluginManager: loaded AdsGDT from " + file));
        } else {
            EXPECT_EQ(plugin, nullptr);
            EXPECT_FALSE(fs::exists(mark)) << "its load-time code ran";
            const std::string what = c.offender == kFile ? "the file " : "the folder ";
            // For "a group-writable parent" this looks for "the folder <outer> can be written by
            // its group (mode 0775", so the right place must be blamed as well as the right rule.
            EXPECT_EQ(logCount("PluginManager: AdsGDT refused, none of its code run: " + what + at[c.offender] + " " +
                               c.rule),
                      1)
                << (m_log.empty() ? "" : m_log.back());
            EXPECT_EQ(managerLines(), 1);
        }
        // A name still loaded would be answered with the open plug-in, without looking at the next
        // case's files. This also closes it before root goes out of scope.
        PluginManager::shutdown();
    }
    ::unsetenv("RECORDING_LOADED_MARK");
}

// A link counts as the folder it sits in and the file it leads to: whoever can write
// either could put other code in its place. The file checked is the one opened.
TEST_F(PluginManagerTest, ALinkIsSafeOnlyWhereItSitsAndWhereItLeadsAreSafe)
{
    namespace fs = std::filesystem;
    const std::string mark = m_data.path() + "/loaded-mark";
    ::setenv("RECORDING_LOADED_MARK", mark.c_str(), 1);
    // The two modes vary one at a time, so a refusal can be traced to the folder holding the links
    // or to the one holding the real file.
    const struct {
        const char* what;
        unsigned linkFolderMode, fileFolderMode;
        const char* offender;  // "links", "files" or "" when it loads
        const char* rule;
    } cases[] = {
        {"both folders private", 0755, 0755, "", ""},
        {"the link in a group-writable folder", 0775, 0755, "links", "can be written by its group"},
        {"the link in a world-writable folder", 0777, 0755, "links", "can be written by every user"},
        {"the file in a group-writable folder", 0755, 0775, "files", "can be written by its group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PluginFolder root;
        const std::string top = fs::canonical(root.path()).string();
        fs::create_directories(top + "/links");
        fs::create_directories(top + "/files");
        fs::copy_file(PluginFolder::built("recording_ads"), top + "/files/ads.so");
        // Two hops, the second relative: links/AdsGDT.so -> hop.so -> ../files/ads.so
        fs::create_symlink("hop.so", top + "/links/AdsGDT.so");
        fs::create_symlink("../files/ads.so", top + "/links/hop.so");
        fs::permissions(top + "/links", fs::perms(c.linkFolderMode));
        fs::permissions(top + "/files", fs::perms(c.fileFolderMode));
        // Only the folder with the link is searched. The "files" folder can come under the check
        // just by following the link.
        manager()->setSearchFolders({top + "/links"});
        fs::remove(mark);
        m_log.clear();

        engine::Plugin* plugin = manager()->loadPlugin("AdsGDT", PluginKind::Ads);
        if (std::string(c.offender).empty()) {
            EXPECT_NE(plugin, nullptr);
            EXPECT_TRUE(fs::exists(mark));
            EXPECT_TRUE(logContains("PluginManager: loaded AdsGDT from " + top + "/links/AdsGDT.so (" + top +
                                    "/files/ads.so)"));
        } else {
            EXPECT_EQ(plugin, nullptr);
            EXPECT_FALSE(fs::exists(mark)) << "its load-time code ran";
            EXPECT_TRUE(
                logContains("refused, none of its code run: the folder " + top + "/" + c.offender + " " + c.rule))
                << (m_log.empty() ? "" : m_log.back());
        }
        PluginManager::shutdown();
    }
    ::unsetenv("RECORDING_LOADED_MARK");
}
