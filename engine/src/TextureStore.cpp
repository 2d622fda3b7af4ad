/*
 * Caches textures by full path, so names that lead to the same file share one texture. m_fullPaths
 * maps each requested name to its full path, and m_missing remembers names that failed. The store
 * holds one reference per texture until removeAllTextures().
 */
#include "engine/TextureStore.h"

#include "engine/Theatre.h"
#include "engine/RenderBackend.h"
#include "engine/Texture.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

namespace engine {

TextureStore::~TextureStore()
{
    removeAllTextures();
}

Texture* TextureStore::loadTexture(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // A name loaded before is answered without asking the file system.
    auto known = m_fullPaths.find(path);
    if (known != m_fullPaths.end()) {
        auto it = m_textures.find(known->second);
        if (it != m_textures.end())
            return it->second;
    }
    // A failed name is not tried again, even if the file appears later, until removeAllTextures()
    // clears the list.
    if (m_missing.count(path))
        return nullptr;

    const std::string fullPath = FileAccess::shared()->fullPathOf(path);
    if (!fullPath.empty()) {
        auto it = m_textures.find(fullPath);  // the same file under another name
        if (it != m_textures.end()) {
            m_fullPaths[path] = fullPath;
            return it->second;
        }
    }
    ImageLoader* loader = Theatre::shared()->getImageLoader();
    int width = 0, height = 0;
    // When the size can be read on its own, the pixels wait for the texture's first handle() call.
    if (!fullPath.empty() && loader && loader->readImageSize(fullPath, width, height)) {
        ++m_loadCount;
        Texture* texture = Texture::create(loader, fullPath, width, height, path);
        texture->retain();
        m_textures[fullPath] = texture;
        m_fullPaths[path] = fullPath;
        return texture;
    }
    // With no size to be had that way, the image is decoded at once.
    TextureHandle handle;
    bool loaded = false;
    if (!fullPath.empty() && loader) {
        ++m_loadCount;
        loaded = loader->loadImage(fullPath, handle);
    }
    if (!loaded) {
        m_missing.insert(path);
        if (!loader)
            log("TextureStore: cannot load %s (no image loader)", path.c_str());
        else if (fullPath.empty())
            log("TextureStore: cannot load %s (file not found)", path.c_str());
        else
            log("TextureStore: cannot load %s (unreadable image)", path.c_str());
        return nullptr;
    }
    Texture* texture = Texture::create(handle, loader, path);
    texture->retain();
    m_textures[fullPath] = texture;
    m_fullPaths[path] = fullPath;
    return texture;
}

Texture* TextureStore::findTexture(const std::string& path) const
{
    auto known = m_fullPaths.find(path);
    if (known == m_fullPaths.end())
        return nullptr;
    auto it = m_textures.find(known->second);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureStore::removeAllTextures()
{
    std::map<std::string, Texture*> textures;
    // Swapped out first, so the store is already empty while textures are released. Those a sprite
    // still retains live on.
    textures.swap(m_textures);
    for (auto& entry : textures)
        entry.second->release();
    m_fullPaths.clear();
    m_missing.clear();
}

}  // namespace engine
