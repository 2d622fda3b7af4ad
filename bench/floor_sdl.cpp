// The floor for start-up: the least an SDL2 program does to show a first frame with
// one image and one line of text. It starts SDL as the game does (headless: the
// software renderer on an offscreen surface; --window: a window with an accelerated
// renderer), loads one PNG, renders one label with SDL2_ttf, draws both, saves the
// frame with the PNG writer the game saves its frames with (so both sides pay the same
// for it) and quits. bench/startup_vs_floor.py times it beside the game's own start to
// its first menu frame. Plain SDL calls and that one writer, nothing else of the engine
// or the game.
//
//   floor_sdl [--window] RESOURCE_DIR OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "PngWriter.h"

namespace {

const int kWidth = 720, kHeight = 1280;

struct Surface {
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // headless only
    SDL_Renderer* renderer = nullptr;
};

Surface makeSurface(bool window)
{
    Surface s;
    if (window) {
        s.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
        s.renderer =
            s.window ? SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (s.window && !s.renderer)
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        s.target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        s.renderer = s.target ? SDL_CreateSoftwareRenderer(s.target) : nullptr;
    }
    return s;
}

// The frame as the game saves its own: 32-bit XRGB rows into the PNG writer, straight
// from the offscreen surface, or read back from the window's renderer.
bool saveFrame(const Surface& s, const char* path)
{
    if (s.target)
        return engine::PngWriter::writeXrgb(path, kWidth, kHeight, s.target->pixels, s.target->pitch);
    std::vector<Uint32> pixels(size_t(kWidth) * kHeight);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kWidth * 4) != 0)
        return false;
    return engine::PngWriter::writeXrgb(path, kWidth, kHeight, pixels.data(), kWidth * 4);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool window = argc == 4 && std::strcmp(argv[1], "--window") == 0;
    if (argc != 3 && !window) {
        std::fprintf(stderr, "usage: floor_sdl [--window] RESOURCE_DIR OUT.png\n");
        return 2;
    }
    const char* resources = argv[argc - 2];
    const char* out = argv[argc - 1];
    char image[4096], font[4096];
    std::snprintf(image, sizeof image, "%s/a/menu_page/mp_title_en.png", resources);
    std::snprintf(font, sizeof font, "%s/fonts/Arial.ttf", resources);
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
        return 1;
    }
    Surface s = makeSurface(window);
    SDL_Texture* picture = s.renderer ? IMG_LoadTexture(s.renderer, image) : nullptr;
    TTF_Font* face = TTF_OpenFont(font, 60);
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* text = face ? TTF_RenderUTF8_Blended(face, "LEVELS", white) : nullptr;
    SDL_Texture* label = text ? SDL_CreateTextureFromSurface(s.renderer, text) : nullptr;
    if (!picture || !label) {
        std::fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
        return 1;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    SDL_Rect at = {(kWidth - w) / 2, 100, w, h};
    SDL_Rect textAt = {(kWidth - text->w) / 2, 600, text->w, text->h};
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, picture, nullptr, &at);
    SDL_RenderCopy(s.renderer, label, nullptr, &textAt);
    const bool saved = saveFrame(s, out);
    SDL_RenderPresent(s.renderer);
    SDL_DestroyTexture(label);
    SDL_FreeSurface(text);
    TTF_CloseFont(face);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(s.renderer);
    if (s.target)
        SDL_FreeSurface(s.target);
    if (s.window)
        SDL_DestroyWindow(s.window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return saved ? 0 : 1;
}
