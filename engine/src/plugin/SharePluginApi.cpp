#include "engine/SharePluginApi.h"

#include "engine/Director.h"
#include "engine/PluginAbi.h"
#include "engine/Scheduler.h"
#include "plugin/PluginPairs.h"

namespace engine {

// Touched on the main thread only; the plug-in's threads see only the weak reference.
struct SharePluginApi::ListenerSlot {
    ShareResultListener* listener = nullptr;
};

SharePluginApi::SharePluginApi(const std::string& name, const engine_plugin* table, void* self)
    : Plugin(name, table, self), m_slot(std::make_shared<ListenerSlot>()), m_slotRef(m_slot)
{}

// The plug-in may hold &m_slotRef on a thread of its own until it is closed.
SharePluginApi::~SharePluginApi()
{
    closePlugin();
}

void SharePluginApi::configDeveloperInfo(const PluginInfo& info)
{
    if (!table()->configure_developer_info)
        return;
    std::vector<engine_plugin_pair> pairs = toPluginPairs(info);
    table()->configure_developer_info(self(), pairs.data());
}

void SharePluginApi::setResultListener(ShareResultListener* listener)
{
    m_slot->listener = listener;
}

ShareResultListener* SharePluginApi::getResultListener() const
{
    return m_slot->listener;
}

void SharePluginApi::share(const PluginInfo& info)
{
    if (!table()->share)
        return;
    std::vector<engine_plugin_pair> pairs = toPluginPairs(info);
    table()->share(self(), pairs.data(), &m_slotRef);
}

void SharePluginApi::deliverResult(void* context, int code, const char* message)
{
    if (!context)
        return;
    // m_slotRef is never assigned after construction, so copying it here is safe on any
    // thread; the copy decides on the main thread whether the plug-in is still there.
    std::weak_ptr<ListenerSlot> slot = *static_cast<const std::weak_ptr<ListenerSlot>*>(context);
    std::string text = message ? message : "";
    Director::shared()->getScheduler()->runOnMainThread([slot, code, text]() {
        std::shared_ptr<ListenerSlot> live = slot.lock();
        if (live && live->listener)
            live->listener->onShareResult(code, text);
    });
}

}  // namespace engine
