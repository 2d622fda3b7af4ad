// The browser floor for start-up: the least an SDL2 WebAssembly program of the same
// libraries does to show a first frame with one picture. It makes a window on the page's
// canvas at the page's size in device pixels, loads one PNG of the game (preloaded as the
// game's files are), draws it at every animation frame and marks the first one for
// bench/web_startup.py (window.floorFirstFrameMs). Plain SDL calls, nothing of the engine
// or the game.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* s_renderer = nullptr;
SDL_Texture* s_picture = nullptr;
bool s_shown = false;

void frame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(s_picture, nullptr, nullptr, &w, &h);
    SDL_Rect at = {40, 100, w, h};
    SDL_SetRenderDrawColor(s_renderer, 0, 0, 0, 255);
    SDL_RenderClear(s_renderer);
    SDL_RenderCopy(s_renderer, s_picture, nullptr, &at);
    SDL_RenderPresent(s_renderer);
    if (!s_shown) {
        s_shown = true;
        EM_ASM({ window.floorFirstFrameMs = performance.now(); });
    }
}

}  // namespace

int main()
{
    const int width = EM_ASM_INT({ return Module.floorSize()[0]; });
    const int height = EM_ASM_INT({ return Module.floorSize()[1]; });
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, width, height, 0);
    s_renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    s_picture = s_renderer ? IMG_LoadTexture(s_renderer, "/floor.png") : nullptr;
    if (!s_picture) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(frame, 0, true);
    return 0;
}
