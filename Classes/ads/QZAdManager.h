#pragma once
// The ad manager: loads the ad-network plug-ins named in ads_list, hands each its
// developer information and shows one network's banner at a time, moving on to the
// next network of the list each time ads are started. The next network's position is
// remembered across runs under "QZAD_NUMBER_KEY". Dormant: nothing in the game flow
// creates it.
#include <string>

#include "ads/QZAdConfig.h"
#include "engine/RefCounted.h"

namespace engine {
class AdsPluginApi;
}

class QZAdManager : public engine::RefCounted {
public:
    static QZAdManager* sharedManager();
    // Destroys the instance, unloading its plug-ins (tests: the next sharedManager is a
    // new run's).
    static void purgeSharedManager();
    // Where the developer ids come from; read when the manager is made.
    static void setConfigLookup(QZAdConfigLookup lookup);

    void startShowAds();
    void stopShowAds();
    void setShowAd(bool is_show);
    // A timer callback in form; no timer runs it.
    void refresh_ad_platform(float dt);
    void switchToCurrentADPlatform();

    int m_adPlatformIndex = 0;  // position in ads_list of the network to show next
    int m_adPlatformNum = 2;
    engine::AdsPluginApi* m_currentAds = nullptr;  // shown last; null before the first show
    bool m_isShowing = false;
    bool m_is_ad_on = true;

private:
    QZAdManager();
    ~QZAdManager() override;
    // The reference of a known network, null for any other name.
    engine::AdsPluginApi** slotFor(const std::string& name);

    engine::AdsPluginApi* m_adsAdmob = nullptr;
    engine::AdsPluginApi* m_adsBunion = nullptr;
    engine::AdsPluginApi* m_adsGDT = nullptr;
    engine::AdsPluginApi* m_adsIAd = nullptr;
};
