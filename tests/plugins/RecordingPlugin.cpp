// A plug-in for the tests: it reports every call it receives as one log line through
// the host, "[NAME] operation arguments", so a test reads what the engine or the game
// asked of it from its log spy. Built several times with different definitions:
//   RECORDING_KIND      the kind it says it is (ENGINE_PLUGIN_ADS, ...)
//   RECORDING_ABI       the interface version it claims (default: the engine's)
//   RECORDING_NO_ENTRY  leaves the entry symbol out
//   RECORDING_REFUSES   open() refuses
// A share reports the result given as "code" in the shared map (default 0), from a
// thread of its own when the map has "thread" = "yes", else before share() returns;
// "repeat" = N reports it N times; "late" = "yes" reports it from a thread only after
// the plug-in was closed, as a plug-in that breaks its promise would. With
// $RECORDING_LATE_SHARES set every share does so, and the thread goes on running in the
// library after its report (for the game's own share, whose map the test does not
// choose).
// Every build touches the file named by $RECORDING_LOADED_MARK when the library is
// loaded, so a test can tell whether a library's code ever ran.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/PluginAbi.h"

#ifndef RECORDING_ABI
#define RECORDING_ABI ENGINE_PLUGIN_ABI_VERSION
#endif

namespace {

std::atomic<bool> g_closed{false};

__attribute__((constructor)) void markLoaded()
{
    if (const char* mark = std::getenv("RECORDING_LOADED_MARK")) {
        if (std::FILE* f = std::fopen(mark, "w"))
            std::fclose(f);
    }
}

struct State {
    const engine_plugin_host* host;
    std::string name;
    std::string version;
    std::vector<std::thread> threads;
};

State* state(void* self)
{
    return static_cast<State*>(self);
}

void say(void* self, const std::string& what)
{
    State* s = state(self);
    s->host->log(("[" + s->name + "] " + what).c_str());
}

std::string pairsText(const engine_plugin_pair* info)
{
    std::string text;
    // Secrets only by length: the tests look for them in every log line.
    for (; info && info->key; ++info) {
        std::string key = info->key, value = info->value;
        if (key.find("Secret") != std::string::npos)
            value = "(" + std::to_string(value.size()) + " characters)";
        text += std::string(text.empty() ? "" : " ") + key + "=" + value;
    }
    return text;
}

std::string valueOf(const engine_plugin_pair* info, const std::string& key)
{
    for (; info && info->key; ++info)
        if (key == info->key)
            return info->value;
    return "";
}

void* open(const engine_plugin_host* host)
{
#ifdef RECORDING_REFUSES
    (void)host;
    return nullptr;
#else
    g_closed = false;
    State* s = new State{host, host->plugin_name, "rec-1.0 " + std::string(host->plugin_name), {}};
    say(s, std::string("open ") + host->data_folder);
    return s;
#endif
}

void close(void* self)
{
    for (std::thread& t : state(self)->threads)
        t.join();
    say(self, "close");
    delete state(self);
    g_closed = true;
}

void setDebugMode(void* self, int on)
{
    say(self, "setDebugMode " + std::to_string(on));
}

const char* getVersion(void* self)
{
    say(self, "getVersion");
    return state(self)->version.c_str();
}

void callFunction(void* self, const char* name, const engine_plugin_param* params)
{
    std::string text = std::string("callFunction ") + name;
    for (; params->type != ENGINE_PLUGIN_PARAM_END; ++params) {
        if (params->type == ENGINE_PLUGIN_PARAM_INT)
            text += " int:" + std::to_string(params->number);
        else
            text += " text:\"" + std::string(params->text) + "\"";
    }
    say(self, text);
}

void startSession(void* self, const char* key)
{
    say(self, "startSession \"" + std::string(key) + "\"");
}

void stopSession(void* self)
{
    say(self, "stopSession");
}

void setCaptureExceptions(void* self, int on)
{
    say(self, "setCaptureExceptions " + std::to_string(on));
}

void setSessionContinueMillis(void* self, long millis)
{
    say(self, "setSessionContinueMillis " + std::to_string(millis));
}

void configureDeveloperInfo(void* self, const engine_plugin_pair* info)
{
    say(self, "configureDeveloperInfo " + pairsText(info));
}

void share(void* self, const engine_plugin_pair* info, void* context)
{
    say(self, "share " + pairsText(info));
    std::string codeText = valueOf(info, "code");
    int code = codeText.empty() ? ENGINE_PLUGIN_SHARE_SUCCESS : std::stoi(codeText);
    std::string message = "shared: " + valueOf(info, "text");
    auto report = state(self)->host->share_result;
    if (std::getenv("RECORDING_LATE_SHARES")) {
        // Spins in its own code until the close, reports at once, and spins on for a
        // second (as a flush would): were the library unmapped meanwhile, the thread's
        // next step would end the process, however soon after the close it ends.
        std::thread([=]() {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!g_closed && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            report(context, code, message.c_str());
            const auto after = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (std::chrono::steady_clock::now() < after)
                std::this_thread::yield();
        }).detach();
        return;
    }
    if (valueOf(info, "late") == "yes") {
        // Waits for close, then reports anyway; nothing of the closed state is touched.
        std::thread([=]() {
            for (int i = 0; i < 2000 && !g_closed; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            report(context, code, message.c_str());
        }).detach();
        return;
    }
    const std::string repeatText = valueOf(info, "repeat");
    const int times = repeatText.empty() ? 1 : std::stoi(repeatText);
    if (valueOf(info, "thread") == "yes")
        state(self)->threads.emplace_back([=]() { report(context, code, message.c_str()); });
    else
        for (int i = 0; i < times; ++i)
            report(context, code, message.c_str());
}

void showAds(void* self, int type, int size, int position)
{
    say(self, "showAds " + std::to_string(type) + " " + std::to_string(size) + " " + std::to_string(position));
}

void hideAds(void* self, int type)
{
    say(self, "hideAds " + std::to_string(type));
}

const engine_plugin kTable = {
    RECORDING_ABI,
    RECORDING_KIND,
    open,
    close,
    setDebugMode,
    getVersion,
    callFunction,
    startSession,
    stopSession,
    setCaptureExceptions,
    setSessionContinueMillis,
    configureDeveloperInfo,
    share,
    showAds,
    hideAds,
};

}  // namespace

#ifndef RECORDING_NO_ENTRY
extern "C" __attribute__((visibility("default"))) const engine_plugin* engine_plugin_entry(void)
{
    return &kTable;
}
#else
extern "C" __attribute__((visibility("default"))) int not_a_plugin(void)
{
    return kTable.kind;
}
#endif
