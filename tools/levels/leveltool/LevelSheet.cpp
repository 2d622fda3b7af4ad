/*
 * Draws the levels of one pack category as a grid of numbered thumbnails and saves the picture as
 * a PNG. run reads the pack, finds the category and composes the title; draw sets up font, surface
 * and software renderer, places the thumbnails row by row and writes the file. A thumbnail does
 * not paint its shapes one by one: the small geometry helpers append triangles to a shared vertex
 * list, which goes to SDL in a single call. The order of appending is therefore the order of
 * painting, lines first, then chevrons, then dots. Failures travel back as text in `why`, and run
 * turns them into exit statuses.
 */
#include "LevelSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "generate/DifficultyMeasure.h"
#include "PackFigures.h"
#include "rules/ArrowheadPlacement.h"
#include "rules/DralGeometry.h"

namespace {

// Deleters that let unique_ptr release SDL and TTF objects on the early returns below; unique_ptr
// does not call them for a null pointer.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct FontFree {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The texture coordinates stay 0, 0 because the geometry is drawn without a texture, by colour
// alone.
void vertex(std::vector<SDL_Vertex>& v, float x, float y, SDL_Color c)
{
    v.push_back({{x, y}, c, {0, 0}});
}

// A bar of `width` pixels from a to b, as two triangles.
void bar(std::vector<SDL_Vertex>& v, float ax, float ay, float bx, float by, float width, SDL_Color c)
{
    const float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    // Two equal end points have no direction, and dividing by the zero length would put NaN into
    // the vertices.
    if (len <= 0)
        return;
    // (nx, ny) is the unit normal scaled to half the width. A bar from (0, 0) to (10, 0) of width
    // 4 gives (0, 2), so its corners lie at y = 2 and y = -2.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    vertex(v, ax + nx, ay + ny, c);
    vertex(v, bx + nx, by + ny, c);
    vertex(v, bx - nx, by - ny, c);
    vertex(v, ax + nx, ay + ny, c);
    vertex(v, bx - nx, by - ny, c);
    vertex(v, ax - nx, ay - ny, c);
}

// A line traced twice: two thinner bars side by side with the area between them, so
// it reads as doubled even in a thumbnail.
void doubledBar(std::vector<SDL_Vertex>& v, float ax, float ay, float bx, float by, float gap, SDL_Color c)
{
    const float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    if (len <= 0)
        return;
    // Here the normal is scaled to the whole gap, the distance from the line to the middle of each
    // thin bar. With gap 2 the 2 pixel bars cover 1 to 3 pixels on either side, leaving 2 pixels
    // clear in the middle and 6 pixels overall.
    const float nx = -dy / len * gap, ny = dx / len * gap;
    bar(v, ax + nx, ay + ny, bx + nx, by + ny, 2, c);
    bar(v, ax - nx, ay - ny, bx - nx, by - ny, 2, c);
}

// A one-way line's mark, as the game draws it: an open chevron at (x, y) pointing along
// (ux, uy), its arms `size` long back from the point, in strokes `width` wide.
void chevron(std::vector<SDL_Vertex>& v, float x, float y, float ux, float uy, float size, float width, SDL_Color c)
{
    // Arms 30 degrees off the axis, as in the game's image; the chevron centred on (x, y).
    const float back = size * 0.866f, side = size * 0.5f;
    // The tip lies half the chevron's depth ahead of (x, y) and the arm ends half behind it. For
    // size 16 the depth is about 13.9 and the sideways reach 8, which makes each arm 16 long.
    const float px = x + ux * back / 2, py = y + uy * back / 2;
    const float bx = px - ux * back, by = py - uy * back;
    bar(v, px, py, bx - uy * side, by + ux * side, width, c);
    bar(v, px, py, bx + uy * side, by - ux * side, width, c);
}

void disc(std::vector<SDL_Vertex>& v, float cx, float cy, float r, SDL_Color c)
{
    // A fan of 16 triangles around the centre, 48 vertices in all; the centre is repeated for each
    // triangle because the list is drawn without an index array.
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const float a0 = float(i) * 2 * float(M_PI) / n, a1 = float(i + 1) * 2 * float(M_PI) / n;
        vertex(v, cx, cy, c);
        vertex(v, cx + r * std::cos(a0), cy + r * std::sin(a0), c);
        vertex(v, cx + r * std::cos(a1), cy + r * std::sin(a1), c);
    }
}

// Draws one line of text with its top left corner at (x, y), at the size the font renders it. A
// string that cannot be rendered is left out without an error, so a caption never stops the sheet.
void text(SDL_Renderer* r, TTF_Font* font, const std::string& s, int x, int y, SDL_Color c)
{
    Surface surf(TTF_RenderUTF8_Blended(font, s.c_str(), c));
    if (!surf)
        return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, surf.get());
    SDL_Rect dst{x, y, surf->w, surf->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_DestroyTexture(t);
}

// One thumbnail: the drawing area's square in plum, the lines rose (white chevrons along
// a one-way line where the game puts them, above every line; a twice line doubled), the
// dots pale, the level's place and difficulty above it.
void thumbnail(SDL_Renderer* r, TTF_Font* font, const LevelFigure& f, int index, int x0, int y0)
{
    // The cell is 150 pixels: 22 on top for the caption and 6 below the square leave a side of
    // 122. The square starts 6 pixels from the cell's left edge, so 22 stay free on its right as
    // the gap to the next one.
    const int c = LevelSheet::kCell, pad = 6, label = 22;
    const float side = float(c - label - pad), scale = side / kDralAreaPictureSize;
    const float left = float(x0 + pad), top = float(y0 + label);
    SDL_Rect area{int(left), int(top), int(side), int(side)};
    SDL_SetRenderDrawColor(r, 0x3C, 0x17, 0x38, 255);
    SDL_RenderFillRect(r, &area);
    // Level x counts from the left edge of the design width, in which the picture is centred, so
    // the margin beside the picture is taken off before scaling.
    auto sx = [&](float x) { return left + (x - (kDralDesignWidth - kDralAreaPictureSize) / 2) * scale; };
    // Level y grows upwards from the picture's lower edge: y = 0 lands on top + side, the bottom
    // of the square.
    auto sy = [&](float y) { return top + side - y * scale; };
    std::vector<SDL_Vertex> v;
    for (const FigureLine& l : f.lines) {
        const FigureDot *a = f.dotWithId(l.d1), *b = f.dotWithId(l.d2);
        // A line whose end has no dot in the figure is skipped rather than drawn to a made-up
        // place.
        if (a && b && l.twice)
            doubledBar(v, sx(a->x), sy(a->y), sx(b->x), sy(b->y), 2, {0xF2, 0x4D, 0xBF, 255});
        else if (a && b)
            bar(v, sx(a->x), sy(a->y), sx(b->x), sy(b->y), 3, {0xF2, 0x4D, 0xBF, 255});
    }
    // A second pass over the lines, because a chevron appended in the first one would be covered
    // by lines that come later. It runs by index since ArrowheadPlacement::place is asked about
    // line i.
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const FigureLine& l = f.lines[i];
        const FigureDot *a = f.dotWithId(l.d1), *b = f.dotWithId(l.d2);
        if (!a || !b || !l.oneWay)
            continue;
        const float len = std::hypot(b->x - a->x, b->y - a->y);
        // Level y runs up, the sheet's down.
        const float ux = (b->x - a->x) / len, uy = -(b->y - a->y) / len;
        // A little larger than the game's and on its plum rim, so a thumbnail still shows it.
        const float arm = 16 * scale, stroke = std::max(1.2f, 4.6f * scale);
        for (const Arrowhead& h : ArrowheadPlacement::place(f, i, kDralVisibleDotRadius).heads) {
            // The dark chevron is 1.6 pixels wider and goes first, so 0.8 of it shows as a rim on
            // both sides of the white strokes.
            chevron(v, sx(h.x), sy(h.y), ux, uy, arm, stroke + 1.6f, {0x1E, 0x0A, 0x1C, 255});
            chevron(v, sx(h.x), sy(h.y), ux, uy, arm, stroke, {0xFF, 0xFF, 0xFF, 255});
        }
    }
    // Dots are appended last so that they cover the blunt ends of the bars meeting in them.
    for (const FigureDot& d : f.dots)
        disc(v, sx(d.x), sy(d.y), kDralVisibleDotRadius * scale + 1, {0xE4, 0xDD, 0xE2, 255});
    // Without an index array, three consecutive vertices make one triangle, so the helpers must
    // append in multiples of three.
    SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), nullptr, 0);
    char caption[64];
    // The number is the place in play order counted from 1, not the level id; snprintf cuts the
    // caption off if it would overrun the buffer.
    std::snprintf(caption, sizeof caption, "%d  (%.1f)", index + 1, DifficultyMeasure::measure(f).score);
    text(r, font, caption, x0 + pad, y0 + 2, {0xAF, 0x0C, 0x84, 255});
}

}  // namespace

bool LevelSheet::draw(const std::vector<LevelFigure>& levels, const std::string& title, const std::string& outPng,
                      const std::string& fontPath, std::string& why)
{
    if (TTF_Init() != 0) {
        why = TTF_GetError();
        return false;
    }
    std::unique_ptr<TTF_Font, FontFree> font(TTF_OpenFont(fontPath.c_str(), 16));
    if (!font) {
        why = "font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    // Rounds up so that a last, partly filled row gets its space: 23 levels give (23 + 9) / 10 = 3
    // rows and a sheet 40 + 3 * 150 = 490 pixels high.
    const int rows = (int(levels.size()) + kColumns - 1) / kColumns, head = 40;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, kColumns * kCell, head + rows * kCell, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        why = SDL_GetError();
        return false;
    }
    // The renderer paints into the sheet's pixels, so it is declared after the sheet and thereby
    // destroyed before it.
    std::unique_ptr<SDL_Renderer, RendererFree> r(SDL_CreateSoftwareRenderer(sheet.get()));
    if (!r) {
        why = SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(r.get(), 0xFF, 0xF7, 0xFC, 255);
    SDL_RenderClear(r.get());
    text(r.get(), font.get(), title, 8, 10, {0x2C, 0x10, 0x29, 255});
    for (size_t i = 0; i < levels.size(); ++i) {
        // Columns fill from left to right, then rows: index 13 goes to column 3 of row 1, at x =
        // 450 and y = 40 + 150 = 190.
        thumbnail(r.get(), font.get(), levels[i], int(i), int(i % kColumns) * kCell, head + int(i / kColumns) * kCell);
    }
    // SDL may hold drawing commands back in a queue; presenting carries them out, so the pixels
    // are complete before they are saved.
    SDL_RenderPresent(r.get());
    if (IMG_SavePNG(sheet.get(), outPng.c_str()) != 0) {
        why = "cannot write " + outPng + ": " + IMG_GetError();
        return false;
    }
    return true;
}

int LevelSheet::run(const std::string& pack, int catid, const std::string& outPng, const std::string& fontPath)
{
    std::vector<PackCategoryFigures> cats;
    std::string why;
    if (!PackFigures::read(pack, cats, why)) {
        std::fprintf(stderr, "%s: not a readable level database: %s\n", pack.c_str(), why.c_str());
        return 2;
    }
    // The first category with the wanted id decides the result, as each path after the match
    // returns; leaving the loop means that none matched.
    for (const PackCategoryFigures& cat : cats) {
        if (cat.catid != catid)
            continue;
        if (cat.levels.empty()) {
            std::fprintf(stderr, "category %d has no levels\n", catid);
            return 1;
        }
        const std::string title = "category " + std::to_string(catid) + " " + cat.name + ": " +
                                  std::to_string(cat.levels.size()) + " levels (difficulty in brackets)";
        if (!draw(cat.levels, title, outPng, fontPath, why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
        std::printf("%s: %zu levels of category %d\n", outPng.c_str(), cat.levels.size(), catid);
        return 0;
    }
    std::fprintf(stderr, "%s has no category %d\n", pack.c_str(), catid);
    return 1;
}
