#include "SdlImageLoader.h"

#include <SDL_image.h>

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
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        log("SdlImageLoader: cannot read image %s (%s)", fullPath.c_str(), IMG_GetError());
        return false;
    }
    // Convert first so every texture has an alpha channel, whatever the file held.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        log("SdlImageLoader: cannot convert image %s (%s)", fullPath.c_str(), SDL_GetError());
        return false;
    }
    bool ok = textureFromSurface(m_renderer, rgba, out);
    SDL_FreeSurface(rgba);
    return ok;
}

void SdlImageLoader::releaseTexture(TextureHandle& handle)
{
    if (handle.native)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle.native));
    handle = TextureHandle{};
}

}  // namespace engine
