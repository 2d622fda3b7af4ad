#pragma once
// An analytics plug-in: sessions, exception capture and the session continue interval.
#include <string>

#include "engine/PluginProtocol.h"

namespace engine {

class ProtocolAnalytics : public PluginProtocol {
public:
    using PluginProtocol::PluginProtocol;
    void startSession(const std::string& appKey);
    void stopSession();
    void setCaptureExceptionEnabled(bool on);
    void setSessionContinueMillis(long millis);
};

}  // namespace engine
