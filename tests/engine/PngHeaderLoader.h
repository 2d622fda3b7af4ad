#pragma once
// An ImageLoader for tests without a graphics backend: it reads a real PNG's width and
// height from its header and hands out a numbered handle, counting loads and releases.
// Files that are not PNGs fail to load, as an unreadable image would.
#include <set>
#include <string>
#include <vector>

#include "engine/RenderBackend.h"

class PngHeaderLoader : public engine::ImageLoader {
public:
    bool loadImage(const std::string& fullPath, engine::TextureHandle& out) override;
    void releaseTexture(engine::TextureHandle& handle) override;

    const std::vector<std::string>& loadedPaths() const { return m_loaded; }
    // Images loaded and not yet released (label textures are not counted).
    int liveTextures() const { return static_cast<int>(m_live.size()); }

private:
    std::vector<std::string> m_loaded;
    std::set<void*> m_live;
    int m_serial = 0;
};
