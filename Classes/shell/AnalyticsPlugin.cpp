#include "shell/AnalyticsPlugin.h"

#include "engine/PluginManager.h"
#include "engine/ProtocolAnalytics.h"
#include "engine/platform/Log.h"
#include "shell/AppConfig.h"

engine::ProtocolAnalytics* g_AnalyticsInstance = nullptr;
std::string s_strAppKey;

void loadAnalyticsPlugin()
{
    engine::log("== start load analytics plugin ==");
    engine::log("== load plugin by name ==");
    engine::PluginProtocol* plugin =
        engine::PluginManager::getInstance()->loadPlugin("AnalyticsUmeng", engine::PluginKind::Analytics);
    engine::log("== dynamic cast plugin ==");
    s_strAppKey = AppConfig::sharedConfig()->valueForKey("AnalyticsAppKey");
    g_AnalyticsInstance = dynamic_cast<engine::ProtocolAnalytics*>(plugin);
    engine::log("== end load analytics plugin ==");
}
