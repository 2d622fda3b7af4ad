/*
 * Lays out text, draws it line by line into one surface and turns that into a texture. renderText
 * calls renderSurface, which gets a font from fontFor, breaks the text with layoutLines and
 * wrapParagraph, and sizes the surface from the text box or, where a box side rounds to zero, from
 * the text itself. Opened fonts stay in m_fonts until the destructor closes them, so callers of
 * fontFor must not close what it returns. m_reported keeps a missing font from being logged again
 * at each label.
 */
#include "SdlTextRasterizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "SdlImageLoader.h"
#include "engine/platform/FileAccess.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

const char* const kDefaultFont = "fonts/Arial.ttf";
const int kMaxTextureSide = 4096;  // a runaway label must not ask for gigabytes

// Compares backwards from both ends, ignoring case, so "Title.TTF" matches ".ttf". The length
// check keeps the walk from running past the start of a shorter text.
bool endsWith(const std::string& text, const char* suffix)
{
    std::string s(suffix);
    if (text.size() < s.size())
        return false;
    return std::equal(s.rbegin(), s.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// Length in bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t utf8Length(unsigned char lead)
{
    // Tested from the highest range down: 0xE4, which starts many Chinese characters, gives 3, and
    // a continuation byte such as 0x80 falls through to 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer(SDL_Renderer* renderer) : m_renderer(renderer)
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        log("SdlTextRasterizer: TTF_Init failed (%s)", TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer()
{
    for (auto& entry : m_fonts)
        TTF_CloseFont(entry.second);
}

std::string SdlTextRasterizer::fontFileFor(const std::string& fontName)
{
    if (endsWith(fontName, ".ttf") || endsWith(fontName, ".ttc"))
        return fontName;
    return kDefaultFont;
}

TTF_Font* SdlTextRasterizer::fontFor(const std::string& fontName, float size)
{
    std::string file = fontFileFor(fontName);
    FileAccess* files = FileAccess::shared();
    std::string full = files->fullPathOf(file);
    // The fallback is tried when another font was asked for; if the default itself is missing, a
    // second lookup would find nothing new.
    if (full.empty() && file != kDefaultFont) {
        if (m_reported.insert(file).second)
            log("SdlTextRasterizer: font %s not found, using %s", file.c_str(), kDefaultFont);
        full = files->fullPathOf(kDefaultFont);
    }
    if (full.empty()) {
        if (m_reported.insert(kDefaultFont).second)
            log("SdlTextRasterizer: font %s not found; text is not drawn", kDefaultFont);
        return nullptr;
    }
    // SDL_ttf takes whole sizes: 17.6 opens at 18 and 0.3 is raised to 1. Sizes that round alike
    // share one font.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(full, px);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(full.c_str(), px);
    if (!font && m_reported.insert(full).second)
        log("SdlTextRasterizer: cannot open font %s (%s)", full.c_str(), TTF_GetError());
    m_fonts[key] = font;  // a failed open is remembered too, so it is not retried every frame
    return font;
}

int SdlTextRasterizer::textWidth(TTF_Font* font, const std::string& text) const
{
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Grows a line one character at a time and measures the whole candidate, so kerning counts. If 7
// equal-width characters fit, "to be or not" overflows at the "r" of "or": "to be" is pushed, "o"
// is carried over, and the second line becomes "or not". Without a space "abcdefghi" splits into
// "abcdefg" and "hi".
void SdlTextRasterizer::wrapParagraph(TTF_Font* font, const std::string& paragraph, int width,
                                      std::vector<std::string>& lines) const
{
    std::string line;
    size_t lastSpace = std::string::npos;  // byte offset in line of the last space
    size_t i = 0;
    while (i < paragraph.size()) {
        // The length is capped at the bytes left, so a sequence cut off at the end is taken as it
        // stands.
        size_t len = std::min(utf8Length(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
        std::string ch = paragraph.substr(i, len);
        i += len;
        std::string candidate = line + ch;
        // An empty line accepts its first character even if that is wider than the box; otherwise
        // an empty line would be pushed before it.
        if (line.empty() || textWidth(font, candidate) <= width) {
            if (ch == " ")
                lastSpace = line.size();
            line = candidate;
            continue;
        }
        if (ch == " ") {  // a space at the break is dropped
            lines.push_back(line);
            line.clear();
            lastSpace = std::string::npos;
            continue;
        }
        if (lastSpace != std::string::npos) {
            lines.push_back(line.substr(0, lastSpace));
            line.erase(0, lastSpace + 1);
            line += ch;
        } else {
            lines.push_back(line);
            line = ch;
        }
        // What was carried over lay after the last space, so the new line has no break point yet.
        lastSpace = std::string::npos;
    }
    // Pushed even when empty, so a blank paragraph keeps its height as one line.
    lines.push_back(line);
}

// Blank lines count: "a\n\nb" gives three lines, and a newline at the end adds an empty one. A
// width of zero or less turns wrapping off.
std::vector<std::string> SdlTextRasterizer::layoutLines(TTF_Font* font, const std::string& text, int width) const
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        if (width > 0)
            wrapParagraph(font, paragraph, width, lines);
        else
            lines.push_back(paragraph);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

SDL_Surface* SdlTextRasterizer::renderSurface(const TextDefinition& def)
{
    if (def.text.empty())
        return nullptr;
    TTF_Font* font = fontFor(def.fontName, def.fontSize);
    if (!font)
        return nullptr;
    int boxW = static_cast<int>(std::lround(def.dimensions.width));
    int boxH = static_cast<int>(std::lround(def.dimensions.height));
    std::vector<std::string> lines = layoutLines(font, def.text, boxW);
    int skip = TTF_FontLineSkip(font);
    int blockW = 0;
    for (const std::string& line : lines)
        blockW = std::max(blockW, textWidth(font, line));
    int blockH = skip * static_cast<int>(lines.size());
    // With no box width and a widest line of 130 the surface is 130 wide; 5000 would be cut to
    // 4096.
    int surfW = std::min(kMaxTextureSide, boxW > 0 ? boxW : blockW);
    int surfH = std::min(kMaxTextureSide, boxH > 0 ? boxH : blockH);
    if (surfW <= 0 || surfH <= 0)
        return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, surfW, surfH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target)
        return nullptr;
    // Transparent white rather than transparent black, so that linear filtering does not darken
    // the edges of the glyphs.
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
    // A block taller than its box gets a negative start, and the blit clips the overhang: 50
    // pixels of text centred in 20 start at -15.
    int y = 0;
    if (def.vAlign == VerticalAlign::Center)
        y = (surfH - blockH) / 2;
    else if (def.vAlign == VerticalAlign::Bottom)
        y = surfH - blockH;
    const SDL_Color white{255, 255, 255, 255};
    for (const std::string& line : lines) {
        SDL_Surface* rendered = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (rendered) {
            int x = 0;
            if (def.hAlign == HorizontalAlign::Center)
                x = (surfW - rendered->w) / 2;
            else if (def.hAlign == HorizontalAlign::Right)
                x = surfW - rendered->w;
            SDL_Rect at{x, y, rendered->w, rendered->h};
            // Lines never overlap, so a plain copy keeps the glyphs' own alpha.
            SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(rendered, nullptr, target, &at);
            SDL_FreeSurface(rendered);
        }
        // Blank lines, and lines that failed to render, still take up their row.
        y += skip;
    }
    return target;
}

bool SdlTextRasterizer::renderText(const TextDefinition& def, TextureHandle& out)
{
    out = TextureHandle{};
    SDL_Surface* surface = renderSurface(def);
    if (!surface)
        return false;
    bool ok = SdlImageLoader::textureFromSurface(m_renderer, surface, out);
    // Freed whether or not the texture was made, since the texture holds its own copy of the
    // pixels.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
