#pragma once
// Where an application's files are: packaged files are found along a list of resource
// search folders; the data folder is the per-user folder the game writes (created on
// demand).
//
// The engine knows no application: the host describes it once at start (describe),
// and a field left empty keeps the engine's default. The data folder, strongest
// first: setDataFolder or the description's dataFolder (a host's --data-dir),
// the environment variable the description names, $XDG_DATA_HOME/NAME,
// ~/.local/share/NAME, /tmp/NAME, where NAME is the application's name.
#include <string>
#include <vector>

namespace engine {

struct FileDescription {
    std::string applicationName;             // names the per-user folder; "" gives "app"
    std::string dataFolder;                  // "": found as above
    std::string dataFolderVariable;          // environment variable naming the folder; "": none
    std::vector<std::string> searchFolders;  // in search order; none gives {"Resources"}
};

class FileAccess {
public:
    static FileAccess* shared();

    // Replaces the application's name, data folder, its variable and the search
    // folders with the description's (defaults for empty fields).
    void describe(const FileDescription& description);
    const std::string& getApplicationName() const { return m_applicationName; }

    // Search folders end without a separator; relative file names are tried in order.
    void setSearchFolders(const std::vector<std::string>& folders);
    void addSearchFolder(const std::string& folder, bool front = false);
    const std::vector<std::string>& getSearchFolders() const { return m_searchFolders; }

    // Full path of a packaged file, or "" when no search folder has it. Absolute names
    // are returned unchanged when they exist.
    std::string fullPathOf(const std::string& filename) const;

    // The data folder, always ending in '/'. Created if missing.
    std::string getDataFolder() const;
    void setDataFolder(const std::string& path);

    bool hasFile(const std::string& path) const;
    // Whole content of a file; false (and an empty buffer) if it cannot be read.
    // The mode is accepted for callers that pass one ("r", "rb"); files are read as bytes.
    bool readBytes(const std::string& path, std::string& out, const char* mode = "rb") const;
    std::string readText(const std::string& path) const;
    // Writes the bytes to a temporary file beside the target, syncs it, renames it into
    // place and syncs the folder, so the target is either the old file or the whole new
    // one, never half of it. False (with a log line saying why) on any failure; the
    // temporary file is removed then.
    bool writeFileAtomically(const std::string& path, const std::string& bytes) const;
    // Removes the temporary files of writeFileAtomically for this target that a kill
    // left beside it; one log line each. The number removed.
    int removeLeftoverTemporaries(const std::string& path) const;

private:
    FileAccess();
    std::string defaultDataFolder() const;

    std::string m_applicationName;
    std::string m_dataFolderVariable;  // "": none
    std::vector<std::string> m_searchFolders;
    std::string m_dataFolder;  // "" until set
};

}  // namespace engine
