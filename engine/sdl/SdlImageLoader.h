#pragma once
// Image files → SDL textures of one renderer, with alpha blending and linear
// filtering so scaled sprites stay smooth.
#include <SDL.h>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

class SdlImageLoader : public ImageLoader {
public:
    explicit SdlImageLoader(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~SdlImageLoader() override;
    SdlImageLoader(const SdlImageLoader&) = delete;
    SdlImageLoader& operator=(const SdlImageLoader&) = delete;
    bool loadImage(const std::string& fullPath, TextureHandle& out) override;
    // PNGs only (the size in their header); other files are decoded at once.
    bool readImageSize(const std::string& fullPath, int& width, int& height) override;
    void releaseTexture(TextureHandle& handle) override;
    // The pixels are an SDL_Surface* in ARGB8888.
    bool decodesOffThread() const override { return true; }
    void* decodePixels(const std::string& fullPath) override;
    bool textureFromPixels(void* pixels, TextureHandle& out) override;
    // A thread a file (where there are threads).
    void decodeAhead(const std::vector<std::string>& fullPaths) override;

    // A texture of the renderer from a surface (the surface stays the caller's).
    static bool textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, TextureHandle& out);

private:
    static void* decodeFile(const std::string& fullPath);

    SDL_Renderer* m_renderer;
    std::mutex m_aheadLock;
    std::map<std::string, std::future<void*>> m_ahead;  // decoding or decoded, not taken yet
};

}  // namespace engine
