#pragma once
// An analytics plug-in: sessions, exception capture and the session continue interval.
#include <string>

#include "engine/Plugin.h"

namespace engine {

class AnalyticsPluginApi : public Plugin {
public:
    using Plugin::Plugin;
    void startSession(const std::string& appKey);
    void stopSession();
    void setExceptionCapture(bool on);
    void setSessionContinueMillis(long millis);
};

}  // namespace engine
