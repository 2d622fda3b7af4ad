// A sharing plug-in that shares to a file on the device: each share appends the shared
// map as one JSON object a line to "shared.jsonl" in the application's data folder and
// reports success, or failure when the file cannot be written. Developer information is
// accepted and kept to itself: the app secret in particular is never written or logged.
// Install it as SocialWeibo.so in a plug-in folder.
#include <map>
#include <string>

#include "JsonLine.h"
#include "engine/PluginAbi.h"

namespace {

struct Sharer {
    const engine_plugin_host* host;
    std::string path;
    std::map<std::string, std::string> developerInfo;
};

Sharer* sharer(void* self)
{
    return static_cast<Sharer*>(self);
}

void* open(const engine_plugin_host* host)
{
    return new Sharer{host, std::string(host->data_folder) + "shared.jsonl", {}};
}

void close(void* self)
{
    delete sharer(self);
}

const char* getVersion(void*)
{
    return "share-jsonl 1.0";
}

void configureDeveloperInfo(void* self, const engine_plugin_pair* info)
{
    for (; info && info->key; ++info)
        sharer(self)->developerInfo[info->key] = info->value;
}

void share(void* self, const engine_plugin_pair* info, void* context)
{
    Sharer* s = sharer(self);
    JsonLine line;
    for (; info && info->key; ++info)
        line.text(info->key, info->value);
    if (line.appendTo(s->path))
        s->host->share_result(context, ENGINE_PLUGIN_SHARE_SUCCESS, "Shared to shared.jsonl");
    else
        s->host->share_result(context, ENGINE_PLUGIN_SHARE_FAIL, ("Cannot write " + s->path).c_str());
}

const engine_plugin kTable = {
    ENGINE_PLUGIN_ABI_VERSION,
    ENGINE_PLUGIN_SOCIAL,
    open,
    close,
    nullptr,
    getVersion,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    configureDeveloperInfo,
    share,
    nullptr,
    nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const engine_plugin* engine_plugin_entry(void)
{
    return &kTable;
}
