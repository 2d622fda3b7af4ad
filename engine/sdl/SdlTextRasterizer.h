#pragma once
// Text → white-on-transparent SDL textures with SDL_ttf. Fonts are opened once per
// (file, pixel size). Font names resolve to packaged files: a name ending in .ttf or
// .ttc is that file; every other name ("Arial", "Helvetica", "") is the bundled
// "fonts/Arial.ttf". Lines break at '\n' and, inside a width, at the last space
// (or between any two characters when a line has no space, as Chinese text has not).
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/RenderBackend.h"

namespace engine {

class SdlTextRasterizer : public TextRasterizer {
public:
    explicit SdlTextRasterizer(SDL_Renderer* renderer);
    ~SdlTextRasterizer() override;

    bool renderText(const TextDefinition& def, TextureHandle& out) override;

    // Packaged file name a font name resolves to.
    static std::string fontFileFor(const std::string& fontName);
    // Rendered text as a surface (the caller frees it); null for empty text or no font.
    SDL_Surface* renderSurface(const TextDefinition& def);

private:
    TTF_Font* fontFor(const std::string& fontName, float size);
    std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int width) const;
    void wrapParagraph(TTF_Font* font, const std::string& paragraph, int width, std::vector<std::string>& lines) const;
    int textWidth(TTF_Font* font, const std::string& text) const;

    SDL_Renderer* m_renderer;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;  // (full path, px) → open font
    std::set<std::string> m_reported;                          // names already logged as missing
};

}  // namespace engine
