/*
 * Loads the analytics plug-in by name and publishes it, with the configured application key,
 * through two globals that DralApp reads at start and whenever the application changes between
 * background and foreground.
 */
#include "shell/AnalyticsPlugin.h"

#include "engine/PluginManager.h"
#include "engine/AnalyticsPluginApi.h"
#include "engine/platform/Log.h"
#include "common/GameSingletons.h"
#include "shell/AppConfig.h"

engine::AnalyticsPluginApi* g_AnalyticsInstance = nullptr;
std::string s_strAppKey;

namespace {

// Tests only: the plug-in goes with the other services.
void unloadAnalyticsForTesting()
{
    if (g_AnalyticsInstance)
        engine::PluginManager::shared()->unloadPlugin("AnalyticsUmeng");
    g_AnalyticsInstance = nullptr;
    s_strAppKey.clear();
}

}  // namespace

void loadAnalyticsPlugin()
{
    GameSingletons::add(unloadAnalyticsForTesting);
    engine::log("== start load analytics plugin ==");
    engine::log("== load plugin by name ==");
    engine::Plugin* plugin =
        engine::PluginManager::shared()->loadPlugin("AnalyticsUmeng", engine::PluginKind::Analytics);
    engine::log("== dynamic cast plugin ==");
    s_strAppKey = AppConfig::sharedConfig()->valueForKey("AnalyticsAppKey");
    // The cast gives null both when nothing was loaded and when the plug-in lacks the analytics
    // interface, so callers need only one null test.
    g_AnalyticsInstance = dynamic_cast<engine::AnalyticsPluginApi*>(plugin);
    engine::log("== end load analytics plugin ==");
}
