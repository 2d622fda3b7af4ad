/*
 * Forwards analytics calls to the plug-in's function table, passing self() as the first argument.
 * An entry may be null, and then the call does nothing.
 */
#include "engine/ProtocolAnalytics.h"

#include "engine/PluginAbi.h"

namespace engine {

void ProtocolAnalytics::startSession(const std::string& appKey)
{
    if (table()->start_session)
        table()->start_session(self(), appKey.c_str());
}

void ProtocolAnalytics::stopSession()
{
    if (table()->stop_session)
        table()->stop_session(self());
}

void ProtocolAnalytics::setCaptureExceptionEnabled(bool on)
{
    // The table takes an int here, so the flag crosses as 1 or 0.
    if (table()->set_capture_exceptions)
        table()->set_capture_exceptions(self(), on ? 1 : 0);
}

void ProtocolAnalytics::setSessionContinueMillis(long millis)
{
    if (table()->set_session_continue_millis)
        table()->set_session_continue_millis(self(), millis);
}

}  // namespace engine
