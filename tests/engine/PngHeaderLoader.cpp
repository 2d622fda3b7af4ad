/*
 * Fills a texture handle from just the first 24 bytes of a PNG, and gives each load its own heap
 * integer, which the release deletes.
 */
#include "PngHeaderLoader.h"

#include <cstring>
#include <fstream>

bool PngHeaderLoader::loadImage(const std::string& fullPath, engine::TextureHandle& out)
{
    // Noted before anything can fail, so refused files are listed too.
    m_loaded.push_back(fullPath);
    std::ifstream in(fullPath, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    // Big-endian, highest byte first: 0, 0, 1, 64 give 256 + 64 = 320.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    out.width = be32(16);
    out.height = be32(20);
    out.native = new int(++m_serial);
    m_live.insert(out.native);
    return true;
}

void PngHeaderLoader::releaseTexture(engine::TextureHandle& handle)
{
    m_live.erase(handle.native);
    delete static_cast<int*>(handle.native);
    handle.native = nullptr;
}
