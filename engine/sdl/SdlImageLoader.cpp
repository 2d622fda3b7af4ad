#include "SdlImageLoader.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

bool SdlImageLoader::textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, TextureHandle& out)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) {
        log("SdlImageLoader: cannot make a texture (%s)", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    out.native = texture;
    out.width = surface->w;
    out.height = surface->h;
    return true;
}

bool SdlImageLoader::loadImage(const std::string& fullPath, TextureHandle& out)
{
    out = TextureHandle{};
    void* pixels = decodePixels(fullPath);
    return pixels && textureFromPixels(pixels, out);
}

namespace {

// The decoding itself, on any thread; null with the reason in error. It stays a call of
// its own (noinline) under decodePixels, which logs: Debian's SDL has neither symbols nor
// frame pointers, so in ThreadSanitizer's reports the frame that called into SDL is lost
// and the one above it is named. What SDL does here under its pixel-format lock, which
// ThreadSanitizer cannot see, is then named decodePixels (tests/tsan.supp).
__attribute__((noinline)) SDL_Surface* decodedRgba(const std::string& fullPath, std::string& error)
{
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        error = std::string("cannot read image ") + fullPath + " (" + IMG_GetError() + ")";
        return nullptr;
    }
    // Every texture has an alpha channel, whatever the file held. A picture with one comes
    // from the decoder as 32-bit RGBA, which the renderers take as it is: only the others
    // (RGB, grey, palette) are converted, so loading a picture copies its pixels once less.
    if (surface->format->BytesPerPixel == 4 && surface->format->Amask != 0)
        return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        error = std::string("cannot convert image ") + fullPath + " (" + SDL_GetError() + ")";
    return rgba;
}

}  // namespace

void* SdlImageLoader::decodePixels(const std::string& fullPath)
{
    std::string error;
    SDL_Surface* rgba = decodedRgba(fullPath, error);
    if (!rgba)
        log("SdlImageLoader: %s", error.c_str());
    return rgba;
}

bool SdlImageLoader::textureFromPixels(void* pixels, TextureHandle& out)
{
    out = TextureHandle{};
    auto* rgba = static_cast<SDL_Surface*>(pixels);
    if (!rgba)
        return false;
    bool ok = textureFromSurface(m_renderer, rgba, out);
    SDL_FreeSurface(rgba);
    return ok;
}

// A PNG's size is in its first chunk, IHDR, right after the eight-byte signature.
bool SdlImageLoader::readImageSize(const std::string& fullPath, int& width, int& height)
{
    unsigned char head[24];
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file)
        return false;
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto big32 = [&](int at) {
        return (unsigned(head[at]) << 24) | (unsigned(head[at + 1]) << 16) | (unsigned(head[at + 2]) << 8) |
               unsigned(head[at + 3]);
    };
    const unsigned w = big32(16), h = big32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384)
        return false;  // let the decoder say what is wrong
    width = int(w);
    height = int(h);
    return true;
}

void SdlImageLoader::releaseTexture(TextureHandle& handle)
{
    if (handle.native)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle.native));
    handle = TextureHandle{};
}

}  // namespace engine
