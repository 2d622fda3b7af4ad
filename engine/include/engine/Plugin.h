#pragma once
// A loaded service plug-in, seen from the game: the operations every kind has. The
// kinds add their own (AnalyticsPluginApi, SharePluginApi, AdsPluginApi); the game finds
// out which one it holds with dynamic_cast. Made and owned by the PluginManager, which
// deletes it on unload: hold the pointer no longer than the plug-in stays loaded.
// Main thread only. An operation the plug-in does not offer does nothing.
#include <map>
#include <string>
#include <vector>

struct engine_plugin;

namespace engine {

class PluginArg;

enum class PluginKind { Analytics = 1, Social = 2, Ads = 3 };
const char* pluginKindName(PluginKind kind);

using PluginInfo = std::map<std::string, std::string>;

class Plugin {
public:
    Plugin(const std::string& name, const engine_plugin* table, void* self);
    virtual ~Plugin();  // closes the plug-in's state
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    PluginKind getKind() const;

    void setDebugMode(bool on);
    std::string getVersion();
    // callMethod("startSessionWithParams", &key, &zero, &tag, nullptr): the
    // parameters are PluginArg pointers, the list ended by a null pointer.
    void callMethod(const char* funcName, PluginArg* param, ...);
    void callMethod(const char* funcName, const std::vector<PluginArg*>& params);

protected:
    const engine_plugin* table() const { return m_table; }
    void* self() const { return m_self; }
    // Closes the plug-in's state now (once); a kind whose members the plug-in may still
    // reach from its threads calls this first thing in its destructor.
    void closePlugin();

private:
    std::string m_name;
    const engine_plugin* m_table;  // the library's, valid while it is loaded
    void* m_self;                  // the plug-in's state from open()
    bool m_closed = false;
};

}  // namespace engine
