#include "engine/SharePluginApi.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "engine/Theatre.h"
#include "engine/PluginAbi.h"
#include "engine/TimerRunner.h"
#include "engine/platform/Log.h"
#include "plugin/PluginPairs.h"

namespace engine {

// Touched on the main thread only; the plug-in's threads see only the ticket registry.
struct SharePluginApi::ListenerSlot {
    ShareResultListener* listener = nullptr;
};

namespace {

// Every share hands the plug-in a ticket number as its context, never a pointer: a
// plug-in that reports after it was closed, or reports twice, then names a ticket that
// is gone or used, which is looked up here and dropped. The registry lives as long as
// the process, so a late report from any thread finds it.
class ShareTickets {
public:
    static ShareTickets& shared()
    {
        static auto* tickets = new ShareTickets();  // never destroyed: threads may outlive main
        return *tickets;
    }

    std::uintptr_t issue(const std::weak_ptr<SharePluginApi::ListenerSlot>& slot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::uintptr_t ticket = m_next++;
        m_open.emplace(ticket, Ticket{slot, 0});
        return ticket;
    }

    // The slot to deliver to when this is the ticket's first report; otherwise an empty
    // slot, and how many reports the ticket has had (0: no such ticket).
    std::weak_ptr<SharePluginApi::ListenerSlot> take(std::uintptr_t ticket, int& reports)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_open.find(ticket);
        if (it == m_open.end()) {
            reports = 0;
            return {};
        }
        reports = ++it->second.reports;
        return reports == 1 ? it->second.slot : std::weak_ptr<SharePluginApi::ListenerSlot>();
    }

    // The plug-in is closed: its tickets go, and any report naming them is dropped.
    void forget(const std::shared_ptr<SharePluginApi::ListenerSlot>& slot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_open.begin(); it != m_open.end();) {
            it = it->second.slot.lock() == slot ? m_open.erase(it) : std::next(it);
        }
    }

private:
    struct Ticket {
        std::weak_ptr<SharePluginApi::ListenerSlot> slot;
        int reports;
    };
    std::mutex m_mutex;
    std::uintptr_t m_next = 1;
    std::map<std::uintptr_t, Ticket> m_open;
};

}  // namespace

SharePluginApi::SharePluginApi(const std::string& name, const engine_plugin* table, void* self)
    : Plugin(name, table, self), m_slot(std::make_shared<ListenerSlot>())
{}

SharePluginApi::~SharePluginApi()
{
    closePlugin();
    ShareTickets::shared().forget(m_slot);
}

void SharePluginApi::setDeveloperInfo(const PluginInfo& info)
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
    const std::uintptr_t ticket = ShareTickets::shared().issue(m_slot);
    // The context is an opaque number the plug-in hands back, never dereferenced.
    table()->share(self(), pairs.data(), reinterpret_cast<void*>(ticket));  // NOLINT(performance-no-int-to-ptr)
}

// Any thread. Only the ticket's number crosses over; everything else is decided on the
// main thread.
void SharePluginApi::deliverResult(void* context, int code, const char* message)
{
    const auto ticket = reinterpret_cast<std::uintptr_t>(context);
    int reports = 0;
    std::weak_ptr<ListenerSlot> slot = ShareTickets::shared().take(ticket, reports);
    std::string text = message ? message : "";
    Theatre::shared()->getTimerRunner()->runOnMainThread([slot, code, text, ticket, reports]() {
        if (reports == 0) {
            log("SharePluginApi: a share result for share %lu, which is closed or unknown, is dropped",
                static_cast<unsigned long>(ticket));
            return;
        }
        std::shared_ptr<ListenerSlot> live = slot.lock();
        if (reports > 1) {
            // One line for the second report; a plug-in that goes on does not flood the log.
            if (reports == 2)
                log("SharePluginApi: share %lu was reported again; only its first result is shown",
                    static_cast<unsigned long>(ticket));
            return;
        }
        if (live && live->listener)
            live->listener->onShareResult(code, text);
    });
}

}  // namespace engine
