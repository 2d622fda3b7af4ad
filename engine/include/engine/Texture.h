#pragma once
// An image in the backend's memory: wraps the TextureHandle the image loader (or the
// text rasterizer) made, and gives it back to the image loader when the texture goes
// (label textures too: the backend releases both kinds the same way).
// getPath() is the resource path it was asked for ("" for label textures).
//
// A texture of a file may also be made from the file's size alone: the pixels are
// then decoded the first time handle() is asked for (when it is first drawn). A file
// that turns out unreadable then is logged once and draws nothing.
#include <string>

#include "engine/RefCounted.h"
#include "engine/RenderBackend.h"
#include "engine/Types.h"

namespace engine {

class Texture : public RefCounted {
public:
    // Takes over the handle; `releaser` (may be null) gets it back on destruction.
    static Texture* create(const TextureHandle& handle, ImageLoader* releaser, const std::string& path);
    // width x height pixels of fullPath, decoded by `loader` on first use.
    static Texture* create(ImageLoader* loader, const std::string& fullPath, int width, int height,
                           const std::string& path);
    ~Texture() override;

    const TextureHandle& handle() const;
    // Whether the pixels are in memory (always, except for a deferred texture not yet drawn).
    bool isDecoded() const { return m_fullPath.empty(); }
    // A deferred texture not decoded yet: its file, and the loader that decodes it.
    const std::string& pendingFile() const { return m_fullPath; }
    ImageLoader* loader() const { return m_releaser; }
    // Takes the pixels the loader decoded from pendingFile() elsewhere (null: that
    // failed) in place of decoding them at its first draw.
    void takeDecoded(void* pixels) const;
    Size getSize() const { return Size(static_cast<float>(m_handle.width), static_cast<float>(m_handle.height)); }
    int getPixelWidth() const { return m_handle.width; }
    int getPixelHeight() const { return m_handle.height; }
    const std::string& getPath() const { return m_path; }

private:
    Texture(const TextureHandle& handle, ImageLoader* releaser, const std::string& path);
    void decode() const;

    mutable TextureHandle m_handle;
    ImageLoader* m_releaser;
    std::string m_path;
    mutable std::string m_fullPath;  // a deferred texture's file until it is decoded
};

}  // namespace engine
