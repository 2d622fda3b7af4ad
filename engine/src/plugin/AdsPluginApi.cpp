/*
 * Passes each ads call on to the plug-in's function table, doing nothing when that entry is null.
 */
#include "engine/AdsPluginApi.h"

#include "engine/PluginAbi.h"
#include "plugin/PluginPairs.h"

namespace engine {

void AdsPluginApi::setDeveloperInfo(const PluginInfo& info)
{
    if (!table()->configure_developer_info)
        return;
    // The array dies when this method returns, so the plug-in may use it only during the call.
    std::vector<engine_plugin_pair> pairs = toPluginPairs(info);
    table()->configure_developer_info(self(), pairs.data());
}

void AdsPluginApi::showAds(int adType, int sizeEnum, int position)
{
    if (table()->show_ads)
        table()->show_ads(self(), adType, sizeEnum, position);
}

void AdsPluginApi::hideAds(int adType)
{
    if (table()->hide_ads)
        table()->hide_ads(self(), adType);
}

}  // namespace engine
