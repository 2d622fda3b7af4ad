/*
 * Loads plug-ins by name and keeps each one, with its library and host block, until it is
 * unloaded. loadPlugin answers from its map first; otherwise it checks the name, finds the file,
 * has its path checked and passes the real path to open. There the plug-in's table must match in
 * version and kind before the plug-in is started. A failed step is logged and gives null, and only
 * a fully opened plug-in enters the map. No lock guards the map.
 */
#include "engine/PluginManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include "engine/PluginAbi.h"
#include "engine/AdsPluginApi.h"
#include "engine/AnalyticsPluginApi.h"
#include "engine/SharePluginApi.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"
#include "plugin/PluginFileCheck.h"
#include "plugin/PluginLibrary.h"

namespace engine {

// What a plug-in is handed at open and may keep: it lives as long as the plug-in.
struct PluginHostBlock {
    std::string name;
    std::string dataFolder;
    // Its text pointers lead into the two strings above, so those must not change while the
    // plug-in is open.
    engine_plugin_host host{};
};

namespace {

void hostLog(const char* line)
{
    // The line goes in as an argument, not as the format, so a percent sign in a plug-in's text is
    // printed as it is.
    log("%s", line ? line : "");
}

// Names become file names: letters, digits, '_' and '-' only, so no name reaches
// outside the search folders.
bool isPlainName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    // stat follows links, so a link to a regular file counts; PluginFileCheck later walks the
    // links themselves.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joined(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& folder : folders)
        text += (text.empty() ? "" : ":") + folder;
    return text.empty() ? "(none)" : text;
}

std::unique_ptr<Plugin> makeProtocol(const std::string& name, const engine_plugin* table, void* self)
{
    switch (static_cast<PluginKind>(table->kind)) {
        case PluginKind::Analytics:
            return std::make_unique<AnalyticsPluginApi>(name, table, self);
        case PluginKind::Social:
            return std::make_unique<SharePluginApi>(name, table, self);
        case PluginKind::Ads:
            return std::make_unique<AdsPluginApi>(name, table, self);
    }
    // Not reached from open, which turns away unknown kinds first; a new kind needs a case here
    // and an entry in isKnownKind.
    return nullptr;
}

bool isKnownKind(int kind)
{
    return kind == ENGINE_PLUGIN_ANALYTICS || kind == ENGINE_PLUGIN_SOCIAL || kind == ENGINE_PLUGIN_ADS;
}

}  // namespace

PluginManager* PluginManager::shared()
{
    static PluginManager* manager = new PluginManager();  // lives as long as the process
    return manager;
}

void PluginManager::shutdown()
{
    // The manager is never destroyed, so the end of the process closes no plug-in by itself; this
    // call does.
    shared()->unloadAllPlugins();
}

void PluginManager::setSearchFolders(const std::vector<std::string>& folders)
{
    // Replaces the earlier list. Empty names are dropped because findLibrary looks at the last
    // character of each folder.
    m_searchFolders.clear();
    for (const std::string& folder : folders)
        if (!folder.empty())
            m_searchFolders.push_back(folder);
}

std::vector<std::string> PluginManager::searchFolders() const
{
    std::vector<std::string> folders = m_searchFolders;
    // Last in the list, so a plug-in of the same name in a folder set by the game wins.
    folders.push_back(FileAccess::shared()->getDataFolder() + "plugins");
    return folders;
}

std::string PluginManager::findLibrary(const std::string& name) const
{
    // The first match decides: folder "/a" and name "x" give "/a/x.so". If that file is refused
    // later, the folders after it are not tried.
    for (const std::string& folder : searchFolders()) {
        std::string path = folder;
        if (path.back() != '/')
            path += '/';
        path.append(name).append(".so");
        if (isRegularFile(path))
            return path;
    }
    return "";
}

Plugin* PluginManager::loadPlugin(const std::string& name, PluginKind kind)
{
    auto found = m_loaded.find(name);
    if (found != m_loaded.end()) {
        Plugin* plugin = found->second.plugin.get();
        // Every caller gets the same pointer and uses are not counted, so one unloadPlugin ends it
        // for all of them.
        if (plugin->getKind() == kind)
            return plugin;
        log("PluginManager: %s is a %s plug-in, not %s", name.c_str(), pluginKindName(plugin->getKind()),
            pluginKindName(kind));
        return nullptr;
    }
    if (!PluginLibrary::isAvailable()) {
        log("PluginManager: plug-ins are not available in this build; %s not loaded", name.c_str());
        return nullptr;
    }
    // Must come before findLibrary, which puts the name into a path unchecked.
    if (!isPlainName(name)) {
        log("PluginManager: \"%s\" is not a plug-in name (letters, digits, '_' and '-' only)", name.c_str());
        return nullptr;
    }
    std::string path = findLibrary(name);
    if (path.empty()) {
        log("PluginManager: no plug-in %s (%s.so in %s)", name.c_str(), name.c_str(), joined(searchFolders()).c_str());
        return nullptr;
    }
    // Whoever can change the library, or a folder on its way, could run code of theirs in
    // the game: such a plug-in is refused before any of its code runs.
    const PluginFileVerdict verdict = PluginFileCheck::check(path, ::geteuid());
    if (!verdict.safe) {
        log("PluginManager: %s refused, none of its code run: %s (found as %s)", name.c_str(), verdict.reason.c_str(),
            path.c_str());
        return nullptr;
    }
    // The checked file itself is opened, not the links that led to it.
    const std::string& realPath = verdict.realPath;
    Loaded loaded;
    // On failure the local Loaded goes out of scope and takes the library, if it was opened, with
    // it.
    if (!open(name, kind, realPath, loaded))
        return nullptr;
    if (realPath == path)
        log("PluginManager: loaded %s from %s", name.c_str(), path.c_str());
    else
        log("PluginManager: loaded %s from %s (%s)", name.c_str(), path.c_str(), realPath.c_str());
    // Taken before the move below: the Plugin stays at its address on the heap while its owner
    // moves into the map.
    Plugin* plugin = loaded.plugin.get();
    m_loaded.emplace(name, std::move(loaded));
    return plugin;
}

bool PluginManager::open(const std::string& name, PluginKind kind, const std::string& path, Loaded& loaded) const
{
    std::string error;
    loaded.library = PluginLibrary::open(path, error);
    if (!loaded.library) {
        log("PluginManager: cannot load %s from %s: %s", name.c_str(), path.c_str(), error.c_str());
        return false;
    }
    auto entry = reinterpret_cast<engine_plugin_entry_fn>(loaded.library->symbol(ENGINE_PLUGIN_ENTRY_SYMBOL));
    const engine_plugin* table = entry ? entry() : nullptr;
    if (!table) {
        log("PluginManager: %s has no %s; not a plug-in", path.c_str(), ENGINE_PLUGIN_ENTRY_SYMBOL);
        return false;
    }
    // Compared before the other fields are read, since a table of another version may be laid out
    // differently.
    if (table->abi_version != ENGINE_PLUGIN_ABI_VERSION) {
        log("PluginManager: %s is built for plug-in interface version %d, this engine has version %d", path.c_str(),
            table->abi_version, ENGINE_PLUGIN_ABI_VERSION);
        return false;
    }
    if (!isKnownKind(table->kind)) {
        log("PluginManager: %s says it is of kind %d, which this engine does not know", path.c_str(), table->kind);
        return false;
    }
    if (static_cast<PluginKind>(table->kind) != kind) {
        log("PluginManager: %s is a %s plug-in, not %s", name.c_str(),
            pluginKindName(static_cast<PluginKind>(table->kind)), pluginKindName(kind));
        return false;
    }
    // Made on the heap so that moving Loaded into the map leaves the block, and the pointers the
    // plug-in may have kept, where they are.
    loaded.host = std::make_unique<PluginHostBlock>();
    loaded.host->name = name;
    loaded.host->dataFolder = FileAccess::shared()->getDataFolder();
    loaded.host->host.abi_version = ENGINE_PLUGIN_ABI_VERSION;
    loaded.host->host.plugin_name = loaded.host->name.c_str();
    loaded.host->host.data_folder = loaded.host->dataFolder.c_str();
    loaded.host->host.log = hostLog;
    loaded.host->host.share_result = SharePluginApi::deliverResult;
    void* self = table->open ? table->open(&loaded.host->host) : nullptr;
    // A table without an open function is accepted and runs with a null self; only an open that
    // returns null is a refusal.
    if (table->open && !self) {
        log("PluginManager: %s refused to open", name.c_str());
        return false;
    }
    // Made only after open succeeded, because destroying a Plugin calls the table's close.
    loaded.plugin = makeProtocol(name, table, self);
    return true;
}

void PluginManager::unloadPlugin(const std::string& name)
{
    auto found = m_loaded.find(name);
    if (found == m_loaded.end())
        return;
    // Out of the map before it closes, so a plug-in that asks the manager anything while
    // it closes finds itself gone.
    Loaded loaded = std::move(found->second);
    // The name may be the map's own key, as when unloadAllPlugins calls, so it must not be read
    // after this line.
    m_loaded.erase(found);
}

void PluginManager::unloadAllPlugins()
{
    // Starts again from the first entry each time, since a closing plug-in may change the map and
    // an iterator kept across the call could dangle.
    while (!m_loaded.empty())
        unloadPlugin(m_loaded.begin()->first);
}

}  // namespace engine
