/*
 * Rotates ad banners among the networks of ads_list, one per start. The constructor loads a
 * plug-in for each listed name and keeps it in the member that slotFor picks. startShowAds then
 * runs refresh_ad_platform, which hides the banner shown last, shows the one at m_adPlatformIndex,
 * and steps and saves that index. The index therefore names the network to show next, not the one
 * on screen, which is m_currentAds. The config lookup must be set before the first sharedManager
 * call, because the ids are read in the constructor.
 */
#include "ads/QZAdManager.h"

#include <cstring>
#include <string>
#include <utility>

#include "engine/Theatre.h"
#include "engine/PluginManager.h"
#include "engine/AdsPluginApi.h"
#include "engine/TimerRunner.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "common/GameSingletons.h"

namespace {

const char* const ads_list[] = {"AdsGDT", "AdsBunion"};
// Must be changed together with ads_list: the range check in the constructor and the wrap in
// refresh_ad_platform both rely on it, and a larger count would let the index run past the array.
const int kAdsListLength = 2;
const char* const kIndexKey = "QZAD_NUMBER_KEY";
const char* const kRefreshKey = "refresh_ad_platform";

QZAdManager* s_manager = nullptr;
QZAdConfigLookup s_config;

std::string configValue(const std::string& key)
{
    // Calling an empty std::function throws, so a lookup that was not set is tested for first.
    return s_config ? s_config(key) : std::string();
}

// What each known network is given and shows.
struct Network {
    const char* name;
    const char* showLog;
    int size;
    int position;
};
// Covers more networks than ads_list loads. A name added to ads_list needs a row here and a branch
// in slotFor, or its turn shows nothing.
const Network kNetworks[] = {
    {"AdsAdmob", "----show admob----", 0, 4},
    {"AdsBunion", "----show baidu union----", 20, 4},
    {"AdsGDT", "----show gdt----", 20, 4},
    {"AdsiAd", "---show iad----", 0, 0},
};

const Network* networkNamed(const char* name)
{
    // Compares the text of the names, since equal literals need not share one address.
    for (const Network& network : kNetworks)
        if (std::strcmp(network.name, name) == 0)
            return &network;
    return nullptr;
}

engine::PluginInfo developerInfo(const std::string& name)
{
    // A network without a branch below gets an empty set of values.
    engine::PluginInfo info;
    if (name == "AdsAdmob") {
        info["AdmobID"] = configValue("AdmobID");
    } else if (name == "AdsBunion") {
        info["PublisherID"] = configValue("PublisherID");
    } else if (name == "AdsGDT") {
        info["AppID"] = configValue("AppID");
        info["BannerPosID"] = configValue("BannerPosID");
    }
    return info;
}

}  // namespace

QZAdManager* QZAdManager::sharedManager()
{
    // The lambda stands inside a member function, which is what lets it call the private
    // constructor.
    return GameSingletons::shared(
        s_manager, [] { return new QZAdManager(); }, purgeSharedManager);
}

void QZAdManager::purgeSharedManager()
{
    GameSingletons::dropRef(s_manager);
}

void QZAdManager::setConfigLookup(QZAdConfigLookup lookup)
{
    s_config = std::move(lookup);
}

QZAdManager::QZAdManager()
{
    engine::log("------ QZAdManager INIT ------");
    m_isShowing = false;
    m_is_ad_on = true;
    m_adPlatformNum = kAdsListLength;
    // Resumes the rotation where the last run left it, or at 0 when nothing was saved.
    m_adPlatformIndex = engine::SettingsStore::shared()->getNumberSetting(kIndexKey, 0);
    // Only this manager writes the key; anything else there is taken as the start.
    if (m_adPlatformIndex < 0 || m_adPlatformIndex >= m_adPlatformNum)
        m_adPlatformIndex = 0;
    engine::log("---AD PLATFORM NUM:%d-----", m_adPlatformNum);

    for (const char* name : ads_list) {
        engine::AdsPluginApi** slot = slotFor(name);
        if (!slot)
            continue;
        *slot = dynamic_cast<engine::AdsPluginApi*>(
            engine::PluginManager::shared()->loadPlugin(name, engine::PluginKind::Ads));
        // A plug-in that failed to load or is not an ads plug-in leaves null here. Its turn in the
        // rotation stays, and switchToCurrentADPlatform passes over it.
        if (!*slot)
            continue;
        engine::PluginInfo info = developerInfo(name);
        (*slot)->setDeveloperInfo(info);
        if (slot == &m_adsAdmob)
            (*slot)->setDebugMode(true);
        else if (slot == &m_adsBunion)
            engine::log("BUNION_ID:%s", engine::logExcerpt(info["PublisherID"]).c_str());
    }
    m_currentAds = nullptr;
}

QZAdManager::~QZAdManager()
{
    engine::Theatre::shared()->getTimerRunner()->stopTimer(kRefreshKey, this);
    // Unloads by name, matching the loads in the constructor; the member pointers are not used
    // after this.
    for (const char* name : ads_list)
        engine::PluginManager::shared()->unloadPlugin(name);
}

engine::AdsPluginApi** QZAdManager::slotFor(const std::string& name)
{
    if (name == "AdsAdmob")
        return &m_adsAdmob;
    if (name == "AdsBunion")
        return &m_adsBunion;
    if (name == "AdsGDT")
        return &m_adsGDT;
    if (name == "AdsiAd")
        return &m_adsIAd;
    return nullptr;
}

void QZAdManager::startShowAds()
{
    // With ads switched off the index does not move, so no network loses its turn.
    if (!m_is_ad_on) {
        engine::log("---AD MANAGER: not show ads---");
        return;
    }
    engine::log("---AD MANAGER: start show ads ----");
    m_isShowing = true;
    refresh_ad_platform(1.0f);
}

void QZAdManager::stopShowAds()
{
    if (!m_is_ad_on)
        return;
    m_isShowing = false;
    if (m_currentAds)
        m_currentAds->hideAds(0);
    engine::Theatre::shared()->getTimerRunner()->stopTimer(kRefreshKey, this);
}

void QZAdManager::setShowAd(bool is_show)
{
    engine::log("before m_is_ad_on:%d", m_is_ad_on);
    engine::log("before is_show:%d", is_show);
    m_is_ad_on = is_show;
    engine::log("after m_is_ad_on:%d", m_is_ad_on);
    engine::log("after is_show:%d", is_show);
}

void QZAdManager::refresh_ad_platform(float)
{
    // The old banner goes first, so two networks never show at once through this manager.
    if (m_currentAds)
        m_currentAds->hideAds(0);
    switchToCurrentADPlatform();
    // Steps on even when nothing could be shown, so a missing plug-in cannot hold up the rotation.
    // With two networks, index 0 shows AdsGDT and saves 1; the next start shows AdsBunion, reaches
    // 2 and wraps to 0.
    ++m_adPlatformIndex;
    if (m_adPlatformIndex == m_adPlatformNum)
        m_adPlatformIndex = 0;
    // Saved at every step rather than at exit, so the next run goes on from here however this one
    // ends.
    engine::SettingsStore::shared()->setNumberSetting(kIndexKey, m_adPlatformIndex);
    engine::SettingsStore::shared()->flush();
}

void QZAdManager::switchToCurrentADPlatform()
{
    // Indexes without a check: the constructor and the wrap in refresh_ad_platform keep the value
    // within the list.
    const char* name = ads_list[m_adPlatformIndex];
    engine::AdsPluginApi** slot = slotFor(name);
    engine::AdsPluginApi* plugin = slot ? *slot : nullptr;
    const Network* network = networkNamed(name);
    if (!plugin || !network)
        return;
    engine::log("%s", network->showLog);
    plugin->showAds(0, network->size, network->position);
    // Set only after a successful show. On the early return above it still names the earlier
    // plug-in.
    m_currentAds = plugin;
}
