// The floor for start-up: the least an SDL2 program does to show a first frame with
// one image and one line of text. It starts SDL headless as the game does (software
// renderer on an offscreen surface), loads one PNG, renders one label with SDL2_ttf,
// draws both, saves the frame as PNG and quits. bench/startup_vs_floor.py times it
// beside the game's own start to its first menu frame. Plain SDL calls, nothing of
// the engine or the game.
//
//   floor_sdl RESOURCE_DIR OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: floor_sdl RESOURCE_DIR OUT.png\n");
        return 2;
    }
    char image[4096], font[4096];
    snprintf(image, sizeof image, "%s/a/menu_page/mp_title_en.png", argv[1]);
    snprintf(font, sizeof font, "%s/fonts/Arial.ttf", argv[1]);
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* picture = renderer ? IMG_LoadTexture(renderer, image) : nullptr;
    TTF_Font* face = TTF_OpenFont(font, 60);
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* text = face ? TTF_RenderUTF8_Blended(face, "LEVELS", white) : nullptr;
    SDL_Texture* label = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    if (!picture || !label) {
        fprintf(stderr, "floor_sdl: %s\n", SDL_GetError());
        return 1;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    SDL_Rect at = {(720 - w) / 2, 100, w, h};
    SDL_Rect textAt = {(720 - text->w) / 2, 600, text->w, text->h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, &at);
    SDL_RenderCopy(renderer, label, nullptr, &textAt);
    SDL_RenderPresent(renderer);
    int saved = IMG_SavePNG(target, argv[2]);
    SDL_DestroyTexture(label);
    SDL_FreeSurface(text);
    TTF_CloseFont(face);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return saved == 0 ? 0 : 1;
}
