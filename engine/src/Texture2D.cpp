/*
 * Owns a texture handle for as long as the object lives; the destructor returns it to the loader
 * given at creation, if both are set.
 */
#include "engine/Texture2D.h"

namespace engine {

Texture2D::Texture2D(const TextureHandle& handle, ImageLoader* releaser, const std::string& path)
    : m_handle(handle), m_releaser(releaser), m_path(path)
{}

Texture2D* Texture2D::create(const TextureHandle& handle, ImageLoader* releaser, const std::string& path)
{
    return adoptOrDelete(new Texture2D(handle, releaser, path), true);
}

Texture2D::~Texture2D()
{
    if (m_releaser && m_handle.native)
        m_releaser->releaseTexture(m_handle);
}

}  // namespace engine
