#pragma once
// Loads service plug-ins by name: NAME.so is looked for in the search folders in order,
// the host's folders first (setSearchFolders) and then "<data folder>/plugins". A
// name is loaded once; loading it again gives the same plug-in. Anything that keeps a
// library from being used (no file, no entry symbol, another ABI version, another kind
// than asked, a plug-in that refuses to open) gives null and one log line. A library is
// opened only when the file and every folder from it up to "/" (and those of each link
// on the way) are owned by the player or root and writable by no one else, a sticky
// folder such as /tmp allowed above the plug-in's own folder (PluginFileCheck); any
// other is refused with the file or folder and the rule in the log before it is opened,
// so none of its code runs. Every plug-in loaded is logged with the path it came from.
// Unloading closes a plug-in, but its code stays mapped until the process ends, for
// its threads that outlive the close.
// Main thread only. Builds without shared libraries say so when asked for a plug-in.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Plugin.h"

namespace engine {

class PluginLibrary;
struct PluginHostBlock;

class PluginManager {
public:
    static PluginManager* shared();
    // Unloads every plug-in (the instance itself stays, with its search folders).
    static void shutdown();

    // Folders searched before "<data folder>/plugins", in order.
    void setSearchFolders(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchFolders() const { return m_searchFolders; }
    // The whole search list as it stands now.
    std::vector<std::string> searchFolders() const;

    // The plug-in, or null (and a log line saying why).
    Plugin* loadPlugin(const std::string& name, PluginKind kind);
    void unloadPlugin(const std::string& name);
    void unloadAllPlugins();
    bool isLoaded(const std::string& name) const { return m_loaded.count(name) != 0; }

private:
    PluginManager() = default;
    // Destroyed from the bottom up: the plug-in closes before its host block and library go.
    struct Loaded {
        std::unique_ptr<PluginLibrary> library;
        std::unique_ptr<PluginHostBlock> host;
        std::unique_ptr<Plugin> plugin;
    };
    std::string findLibrary(const std::string& name) const;
    bool open(const std::string& name, PluginKind kind, const std::string& path, Loaded& loaded) const;

    std::vector<std::string> m_searchFolders;
    std::map<std::string, Loaded> m_loaded;
};

}  // namespace engine
