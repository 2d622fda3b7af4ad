// The ad manager over recording ads plug-ins installed as "AdsGDT" and "AdsBunion":
// rotation across starts and runs, the ad switch, developer information.
#include <gtest/gtest.h>

#include "ads/QZAdManager.h"
#include "engine/Theatre.h"
#include "engine/PluginManager.h"
#include "engine/TimerRunner.h"
#include "engine/platform/SettingsStore.h"
#include "support/ServicesGame.h"

namespace {

// Installs one recording plug-in under three network names, so each logged call carries the name
// it was loaded under and the tests can tell the networks apart. Setup creates no manager itself:
// the manager loads its networks when it is created, so a test can still change settings, plug-in
// paths or the lookup first.
class AdManager : public ServicesGame {
protected:
    void SetUp() override
    {
        ServicesGame::SetUp();
        install("AdsGDT", "recording_ads");
        install("AdsBunion", "recording_ads");
        install("AdsAdmob", "recording_ads");  // known, but not in the list: never loaded
        useConfig(R"({"AppID": "1234567890", "BannerPosID": "1234567890123456", "PublisherID": "87654321",
                      "AdmobID": "0123456789abcde"})");
    }
    // The fallback of -7 is no valid index and no value stored by these tests, so a missing key
    // cannot pass for a stored 0 or 1.
    int storedIndex() { return engine::SettingsStore::shared()->getNumberSetting("QZAD_NUMBER_KEY", -7); }
    // A later run: a new manager over the same settings file.
    QZAdManager* nextRun()
    {
        // The settings store is dropped along with the manager, so the new manager sees what
        // reached the file and not values left in memory. Pointers to the earlier manager must not
        // be used after this.
        QZAdManager::purgeSharedManager();
        engine::SettingsStore::reset();
        return QZAdManager::sharedManager();
    }
};

}  // namespace

TEST_F(AdManager, CreationLoadsTheListedNetworksWithTheirDeveloperInformation)
{
    QZAdManager* manager = QZAdManager::sharedManager();
    EXPECT_EQ(manager->m_adPlatformNum, 2);
    EXPECT_EQ(manager->m_adPlatformIndex, 0);
    // Creation loads and configures the networks but selects none; that waits for the first start.
    EXPECT_EQ(manager->m_currentAds, nullptr);
    EXPECT_TRUE(manager->m_is_ad_on);
    EXPECT_FALSE(manager->m_isShowing);
    EXPECT_TRUE(linesInOrder({"------ QZAdManager INIT ------", "---AD PLATFORM NUM:2-----",
                              "[AdsGDT] configureDeveloperInfo AppID=1234567890 BannerPosID=1234567890123456",
                              "[AdsBunion] configureDeveloperInfo PublisherID=87654321", "BUNION_ID:87654321"}));
    EXPECT_EQ(lineCount("[AdsAdmob]"), 0);
    EXPECT_EQ(lineCount("setDebugMode"), 0) << "only the Admob row switches debug mode on";
}

// The stored index names the network to show next, not the one on screen. With two networks it
// goes 0, 1, 0, 1, 0 over the four starts, and the last two starts each come from a new manager
// that has only the settings file to go by.
TEST_F(AdManager, EachStartShowsTheNextNetworkAndRemembersItAcrossRuns)
{
    QZAdManager* manager = QZAdManager::sharedManager();
    clearSpies();
    manager->startShowAds();
    EXPECT_TRUE(linesInOrder({"---AD MANAGER: start show ads ----", "----show gdt----", "[AdsGDT] showAds 0 20 4"}));
    EXPECT_EQ(lineCount("hideAds"), 0) << "nothing shown yet, nothing to hide";
    EXPECT_TRUE(manager->m_isShowing);
    EXPECT_EQ(storedIndex(), 1);

    clearSpies();
    manager->startShowAds();
    // The old banner is hidden before the next network shows its own.
    EXPECT_TRUE(linesInOrder({"[AdsGDT] hideAds 0", "----show baidu union----", "[AdsBunion] showAds 0 20 4"}));
    EXPECT_EQ(storedIndex(), 0);

    clearSpies();
    manager = nextRun();
    manager->startShowAds();
    EXPECT_TRUE(linesInOrder({"----show gdt----", "[AdsGDT] showAds 0 20 4"}));
    EXPECT_EQ(storedIndex(), 1);

    clearSpies();
    nextRun()->startShowAds();
    EXPECT_TRUE(linesInOrder({"----show baidu union----", "[AdsBunion] showAds 0 20 4"}));
    EXPECT_EQ(storedIndex(), 0);
}

TEST_F(AdManager, AStoredIndexOutsideTheListStartsFromTheFirstNetwork)
{
    // With two networks the valid indexes are 0 and 1: 2 is just past the end, 7 is far past it
    // and -1 lies below.
    for (int stored : {2, 7, -1}) {
        SCOPED_TRACE(stored);
        engine::SettingsStore::shared()->setNumberSetting("QZAD_NUMBER_KEY", stored);
        // nextRun() drops the store in memory, so the value has to be in the file before that.
        engine::SettingsStore::shared()->flush();
        QZAdManager* manager = nextRun();
        EXPECT_EQ(manager->m_adPlatformIndex, 0);
        clearSpies();
        manager->startShowAds();
        EXPECT_EQ(lineCount("----show gdt----"), 1);
        EXPECT_EQ(storedIndex(), 1);
    }
}

TEST_F(AdManager, WithTheSwitchOffStartOnlyLogsAndStopDoesNothing)
{
    QZAdManager* manager = QZAdManager::sharedManager();
    manager->startShowAds();
    clearSpies();
    manager->setShowAd(false);
    // The logged is_show is the argument of setShowAd(), not m_isShowing: it reads 0 here although
    // a banner was started, and 1 in the later call with true.
    EXPECT_TRUE(linesInOrder({"before m_is_ad_on:1", "before is_show:0", "after m_is_ad_on:0", "after is_show:0"}));
    EXPECT_FALSE(manager->m_is_ad_on);

    clearSpies();
    manager->startShowAds();
    manager->stopShowAds();
    // The single line comes from the start; the refused stop logs nothing. The assertion ends the
    // test on a wrong count, before logLines[0] could be read from an empty list.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "---AD MANAGER: not show ads---");
    EXPECT_TRUE(manager->m_isShowing) << "a refused stop leaves the flag alone";
    // Still the 1 stored by the first start: a refused start does not use up a turn.
    EXPECT_EQ(storedIndex(), 1);

    clearSpies();
    manager->setShowAd(true);
    EXPECT_TRUE(linesInOrder({"before m_is_ad_on:0", "before is_show:1", "after m_is_ad_on:1", "after is_show:1"}));
}

TEST_F(AdManager, StopHidesTheShownBannerAndStopsTheRefreshTimer)
{
    QZAdManager* manager = QZAdManager::sharedManager();
    manager->startShowAds();
    engine::TimerRunner* timers = theatre()->getTimerRunner();
    timers->startTimer([manager](float dt) { manager->refresh_ad_platform(dt); }, manager, "refresh_ad_platform", 30,
                       false);
    clearSpies();
    manager->stopShowAds();
    EXPECT_EQ(lineCount("[AdsGDT] hideAds 0"), 1);
    EXPECT_FALSE(manager->m_isShowing);
    EXPECT_FALSE(timers->hasTimer("refresh_ad_platform", manager));
}

TEST_F(AdManager, WithoutPluginsTheRotationOnlyLogsAndStillMovesOn)
{
    PluginFolder empty;
    engine::PluginManager::shared()->setSearchFolders({empty.path()});
    QZAdManager* manager = nextRun();
    clearSpies();
    manager->startShowAds();
    manager->stopShowAds();
    EXPECT_EQ(lineCount("----show"), 0);
    EXPECT_EQ(manager->m_currentAds, nullptr);
    EXPECT_EQ(storedIndex(), 1);
}

// The manager reads only the lookup it is handed, never the application's files.
TEST_F(AdManager, DeveloperInformationComesFromTheLookupItIsHanded)
{
    // Set before the manager is created, because the networks are configured during creation. Each
    // value repeats its key, AppID giving from-AppID, so a mixed-up key would show in the log.
    QZAdManager::setConfigLookup([](const std::string& key) { return "from-" + key; });
    QZAdManager::sharedManager();
    EXPECT_TRUE(linesInOrder({"[AdsGDT] configureDeveloperInfo AppID=from-AppID BannerPosID=from-BannerPosID",
                              "[AdsBunion] configureDeveloperInfo PublisherID=from-PublisherID"}));
}
