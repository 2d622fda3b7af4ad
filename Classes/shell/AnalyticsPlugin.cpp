#include "shell/AnalyticsPlugin.h"

#include "engine/platform/Log.h"

AnalyticsPlugin* g_AnalyticsInstance = nullptr;
std::string s_strAppKey;

// There is no plug-in manager in this build, so the load always finds nothing.
static AnalyticsPlugin* loadPluginByName(const char* name)
{
    engine::log("plugin %s is not available in this build", name);
    return nullptr;
}

void loadAnalyticsPlugin()
{
    engine::log("== start load analytics plugin ==");
    engine::log("== load plugin by name ==");
    AnalyticsPlugin* plugin = loadPluginByName("AnalyticsUmeng");
    engine::log("== dynamic cast plugin ==");
    s_strAppKey = "";
    g_AnalyticsInstance = plugin;
    engine::log("== end load analytics plugin ==");
}
