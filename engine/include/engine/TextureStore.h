#pragma once
// Images by resource path. loadTexture resolves the path through
// FileAccess::fullPathOf, loads each file once through the theatre's image
// loader and keeps the texture until it is removed. A file that cannot be found or
// read gives null and one log line ("TextureStore: cannot load <path>"), once per path.
#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace engine {

class Texture;

class TextureStore {
public:
    TextureStore() = default;
    ~TextureStore();

    Texture* loadTexture(const std::string& path);
    // Cached texture for the path as asked, or null; never loads.
    Texture* findTexture(const std::string& path) const;
    // Drops every texture and forgets which files were missing.
    void removeAllTextures();
    // Loads that happened (successful or not) since construction or the last reset.
    int loadCount() const { return m_loadCount; }
    void resetLoadCount() { m_loadCount = 0; }

private:
    std::map<std::string, Texture*> m_textures;      // full path → retained texture
    std::map<std::string, std::string> m_fullPaths;  // path as asked → full path
    std::set<std::string> m_missing;                 // paths as asked, logged once
    int m_loadCount = 0;
};

}  // namespace engine
