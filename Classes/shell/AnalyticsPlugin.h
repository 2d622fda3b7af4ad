#pragma once
// The analytics service the game reports to: the "AnalyticsUmeng" plug-in, loaded at
// start. Without it `g_AnalyticsInstance` stays null, which the start-up and the
// background/foreground moments treat as "no analytics" (every call skipped).
#include <string>

namespace engine {
class AnalyticsPluginApi;
}

// The loaded analytics plug-in, null when none could be loaded.
extern engine::AnalyticsPluginApi* g_AnalyticsInstance;
// Application key handed to the plug-in when a session starts: the configured
// "AnalyticsAppKey" (empty unless configured).
extern std::string s_strAppKey;

// Loads the "AnalyticsUmeng" plug-in and sets the two values above.
void loadAnalyticsPlugin();
