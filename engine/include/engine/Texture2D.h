#pragma once
// An image in the backend's memory: wraps the TextureHandle the image loader (or the
// text rasterizer) made, and gives it back to the image loader when the texture goes
// (label textures too: the backend releases both kinds the same way).
// getPath() is the resource path it was asked for ("" for label textures).
#include <string>

#include "engine/Ref.h"
#include "engine/RenderBackend.h"
#include "engine/Types.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Takes over the handle; `releaser` (may be null) gets it back on destruction.
    static Texture2D* create(const TextureHandle& handle, ImageLoader* releaser, const std::string& path);
    ~Texture2D() override;

    const TextureHandle& handle() const { return m_handle; }
    Size getContentSize() const
    {
        return Size(static_cast<float>(m_handle.width), static_cast<float>(m_handle.height));
    }
    int getPixelsWide() const { return m_handle.width; }
    int getPixelsHigh() const { return m_handle.height; }
    const std::string& getPath() const { return m_path; }

private:
    Texture2D(const TextureHandle& handle, ImageLoader* releaser, const std::string& path);
    TextureHandle m_handle;
    ImageLoader* m_releaser;
    std::string m_path;
};

}  // namespace engine
