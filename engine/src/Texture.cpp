/*
 * Owns one native texture handle and gives it back to its loader on destruction. A texture starts
 * either with a finished handle or with just a file path and a size; the latter is decoded by the
 * first handle() call or filled by takeDecoded(). The loader is not owned and must outlive the
 * texture.
 */
#include "engine/Texture.h"

#include "engine/platform/Log.h"

namespace engine {

Texture::Texture(const TextureHandle& handle, ImageLoader* releaser, const std::string& path)
    : m_handle(handle), m_releaser(releaser), m_path(path)
{}

Texture* Texture::create(const TextureHandle& handle, ImageLoader* releaser, const std::string& path)
{
    return adoptOrDelete(new Texture(handle, releaser, path), true);
}

Texture* Texture::create(ImageLoader* loader, const std::string& fullPath, int width, int height,
                         const std::string& path)
{
    TextureHandle size;
    size.width = width;
    size.height = height;
    Texture* texture = new Texture(size, loader, path);
    texture->m_fullPath = fullPath;
    return adoptOrDelete(texture, true);
}

const TextureHandle& Texture::handle() const
{
    // A path still set means not decoded yet; this can happen on a const texture.
    if (!m_fullPath.empty())
        decode();
    return m_handle;
}

void Texture::decode() const
{
    std::string fullPath;
    fullPath.swap(m_fullPath);  // tried once, whatever comes of it
    TextureHandle decoded;
    if (!m_releaser || !m_releaser->loadImage(fullPath, decoded)) {
        log("Texture: cannot decode %s; it draws nothing", fullPath.c_str());
        return;
    }
    // The size stays the header's, which the nodes were laid out by.
    m_handle.native = decoded.native;
}

void Texture::takeDecoded(void* pixels) const
{
    std::string fullPath;
    // Clearing the path keeps handle() from decoding the file again.
    fullPath.swap(m_fullPath);
    TextureHandle decoded;
    if (!m_releaser || !m_releaser->textureFromPixels(pixels, decoded)) {
        log("Texture: cannot decode %s; it draws nothing", fullPath.c_str());
        return;
    }
    m_handle.native = decoded.native;
}

Texture::~Texture()
{
    // A texture that was never decoded has no native handle to release.
    if (m_releaser && m_handle.native)
        m_releaser->releaseTexture(m_handle);
}

}  // namespace engine
