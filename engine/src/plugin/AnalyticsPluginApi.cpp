/*
 * Hands session calls to the plug-in's function table; a null entry makes its call do nothing.
 */
#include "engine/AnalyticsPluginApi.h"

#include "engine/PluginAbi.h"

namespace engine {

void AnalyticsPluginApi::startSession(const std::string& appKey)
{
    // The plug-in gets a pointer into appKey, valid only while the caller's string lives
    // unchanged.
    if (table()->start_session)
        table()->start_session(self(), appKey.c_str());
}

void AnalyticsPluginApi::stopSession()
{
    if (table()->stop_session)
        table()->stop_session(self());
}

void AnalyticsPluginApi::setExceptionCapture(bool on)
{
    if (table()->set_capture_exceptions)
        table()->set_capture_exceptions(self(), on ? 1 : 0);
}

void AnalyticsPluginApi::setSessionContinueMillis(long millis)
{
    if (table()->set_session_continue_millis)
        table()->set_session_continue_millis(self(), millis);
}

}  // namespace engine
