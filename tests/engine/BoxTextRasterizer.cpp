/*
 * Measures text instead of drawing it: one pass finds the longest line and the number of lines,
 * and the font size turns these into the texture's size.
 */
#include "BoxTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <string>

bool BoxTextRasterizer::renderText(const engine::TextDefinition& def, engine::TextureHandle& out)
{
    // Recorded before the empty check, so failed requests are kept too.
    m_requests.push_back(def);
    if (def.text.empty())
        return false;
    int longest = 0, current = 0, lines = 1;
    for (unsigned char c : def.text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // count UTF-8 characters, not bytes
            longest = std::max(longest, ++current);
        }
    }
    // At font size 20, two lines of 3 and 2 characters give 30 by 40.
    out.width = static_cast<int>(std::ceil(longest * def.fontSize / 2));
    out.height = static_cast<int>(std::ceil(lines * def.fontSize));
    out.native = new int(0);  // released through the image loader like every texture
    return true;
}
