// An analytics plug-in that keeps its records on the device: every call it receives
// becomes one JSON object a line in "analytics.jsonl" in the application's data folder,
// {"time": seconds since 1970, "call": name, ...the call's own members}. Install it as
// AnalyticsUmeng.so in a plug-in folder. The app key is a credential: the file gets
// only its length, never the key.
#include <ctime>
#include <string>

#include "JsonLine.h"
#include "engine/PluginAbi.h"

namespace {

struct Recorder {
    const engine_plugin_host* host;
    std::string path;
    bool complained = false;
};

Recorder* recorder(void* self)
{
    return static_cast<Recorder*>(self);
}

JsonLine record(const char* call)
{
    JsonLine line;
    line.number("time", static_cast<long long>(std::time(nullptr))).text("call", call);
    return line;
}

void write(void* self, const JsonLine& line)
{
    Recorder* r = recorder(self);
    if (line.appendTo(r->path) || r->complained)
        return;
    r->complained = true;  // once: a full disk must not fill the log too
    r->host->log(("analytics plug-in: cannot append to " + r->path).c_str());
}

void* open(const engine_plugin_host* host)
{
    return new Recorder{host, std::string(host->data_folder) + "analytics.jsonl"};
}

void close(void* self)
{
    delete recorder(self);
}

void setDebugMode(void* self, int on)
{
    write(self, record("setDebugMode").boolean("on", on != 0));
}

const char* getVersion(void* self)
{
    write(self, record("getSDKVersion"));
    return "analytics-jsonl 1.0";
}

std::string keyStandIn(const char* key)
{
    return "(app key, " + std::to_string(std::string(key ? key : "").size()) + " characters)";
}

void callFunction(void* self, const char* name, const engine_plugin_param* params)
{
    // The session's first parameter is the app key.
    const bool keyFirst = std::string(name) == "startSessionWithParams";
    std::string list = "[";
    for (int i = 0; params->type != ENGINE_PLUGIN_PARAM_END; ++params, ++i) {
        if (list.size() > 1)
            list += ",";
        if (params->type == ENGINE_PLUGIN_PARAM_INT)
            list += std::to_string(params->number);
        else
            list += JsonLine::quoted(keyFirst && i == 0 ? keyStandIn(params->text) : std::string(params->text));
    }
    write(self, record(name).raw("params", list + "]"));
}

void startSession(void* self, const char* appKey)
{
    write(self, record("startSession").text("appKey", keyStandIn(appKey)));
}

void stopSession(void* self)
{
    write(self, record("stopSession"));
}

void setCaptureExceptions(void* self, int on)
{
    write(self, record("setCaptureExceptions").boolean("on", on != 0));
}

void setSessionContinueMillis(void* self, long millis)
{
    write(self, record("setSessionContinueMillis").number("millis", millis));
}

const engine_plugin kTable = {
    ENGINE_PLUGIN_ABI_VERSION,
    ENGINE_PLUGIN_ANALYTICS,
    open,
    close,
    setDebugMode,
    getVersion,
    callFunction,
    startSession,
    stopSession,
    setCaptureExceptions,
    setSessionContinueMillis,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const engine_plugin* engine_plugin_entry(void)
{
    return &kTable;
}
