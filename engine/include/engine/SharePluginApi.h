#pragma once
// A social-share plug-in. A share ends in one result, which the plug-in may report from
// any thread; the listener set here hears it on the main thread, inside the next
// Theatre::step (never inside share() itself). The plug-in is handed a ticket number
// per share, not a pointer: a result that arrives after the plug-in was closed or
// unloaded is dropped with a log line, and so is every report of a share after its
// first, so one share shows at most one result.
#include <memory>
#include <string>

#include "engine/Plugin.h"

namespace engine {

class ShareResultListener {
public:
    virtual ~ShareResultListener() = default;
    // code 0 is success (ENGINE_PLUGIN_SHARE_SUCCESS); message is the plug-in's text.
    virtual void onShareResult(int code, const std::string& message) = 0;
};

class SharePluginApi : public Plugin {
public:
    SharePluginApi(const std::string& name, const engine_plugin* table, void* self);
    ~SharePluginApi() override;

    void setDeveloperInfo(const PluginInfo& info);
    // Not owned; null stops delivery.
    void setResultListener(ShareResultListener* listener);
    ShareResultListener* getResultListener() const;
    void share(const PluginInfo& info);

    // The host callback the manager hands every plug-in; any thread, at any time.
    static void deliverResult(void* context, int code, const char* message);

    struct ListenerSlot;

private:
    std::shared_ptr<ListenerSlot> m_slot;  // the tickets of this plug-in's shares point here weakly
};

}  // namespace engine
