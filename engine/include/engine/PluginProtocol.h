#pragma once
// A loaded service plug-in, seen from the game: the operations every kind has. The
// kinds add their own (ProtocolAnalytics, ProtocolSocial, ProtocolAds); the game finds
// out which one it holds with dynamic_cast. Made and owned by the PluginManager, which
// deletes it on unload: hold the pointer no longer than the plug-in stays loaded.
// Main thread only. An operation the plug-in does not offer does nothing.
#include <map>
#include <string>
#include <vector>

struct engine_plugin;

namespace engine {

class PluginParam;

enum class PluginKind { Analytics = 1, Social = 2, Ads = 3 };
const char* pluginKindName(PluginKind kind);

using PluginInfo = std::map<std::string, std::string>;

class PluginProtocol {
public:
    PluginProtocol(const std::string& name, const engine_plugin* table, void* self);
    virtual ~PluginProtocol();  // closes the plug-in's state
    PluginProtocol(const PluginProtocol&) = delete;
    PluginProtocol& operator=(const PluginProtocol&) = delete;

    const std::string& getPluginName() const { return m_name; }
    PluginKind getKind() const;

    void setDebugMode(bool on);
    std::string getPluginVersion();
    // callFuncWithParam("startSessionWithParams", &key, &zero, &tag, nullptr): the
    // parameters are PluginParam pointers, the list ended by a null pointer.
    void callFuncWithParam(const char* funcName, PluginParam* param, ...);
    void callFuncWithParam(const char* funcName, const std::vector<PluginParam*>& params);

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
