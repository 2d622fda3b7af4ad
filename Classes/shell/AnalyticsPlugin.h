#pragma once
// The analytics service the game reports to. The service itself is a plug-in that
// ships apart from the game; until a plug-in is available `loadAnalyticsPlugin`
// finds none and `g_AnalyticsInstance` stays null, which the start-up and the
// background/foreground moments treat as "no analytics" (every call skipped).
#include <string>

// What the game asks of an analytics plug-in.
class AnalyticsPlugin {
public:
    virtual ~AnalyticsPlugin() = default;
    virtual void setDebugMode(bool on) = 0;
    virtual std::string getSDKVersion() = 0;
    // A named plug-in function with its parameters in order, as the session start
    // calls it: callFunction("startSessionWithParams", key, 0, "ob_74pb").
    virtual void callFunction(const std::string& name, const std::string& text1, int number,
                              const std::string& text2) = 0;
    virtual void callFunction(const std::string& name) = 0;
    virtual void startSession(const std::string& appKey) = 0;
    virtual void stopSession() = 0;
    virtual void setCaptureExceptionEnabled(bool on) = 0;
    virtual void setSessionContinueMillis(long millis) = 0;
};

// The loaded analytics plug-in, null when none could be loaded.
extern AnalyticsPlugin* g_AnalyticsInstance;
// Application key handed to the plug-in when a session starts.
extern std::string s_strAppKey;

// Loads the "AnalyticsUmeng" plug-in and sets the two values above.
void loadAnalyticsPlugin();
