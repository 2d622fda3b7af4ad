#pragma once
// Writes frames as 8-bit RGB PNG files, fast rather than small: every row is
// filtered with "up" (the previous row's bytes subtracted, which turns a still
// background into runs of zeros) and deflated with the fixed codes and a one-probe
// match search. A 720x1280 frame of the game is written in a fraction of the time a
// general-purpose encoder at its default level takes, at a few times its size.
// Self-contained (no zlib), so every build of the engine can save its frames.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // pixels: height rows of width 32-bit words 0x..RRGGBB (ARGB or XRGB; the top byte
    // is dropped, frames are opaque), `pitch` bytes apart, top row first. False when
    // the file cannot be written (the reason is in errno).
    static bool writeXrgb(const std::string& path, int width, int height, const void* pixels, int pitch);
    // The PNG file's bytes, for the same input.
    static std::vector<uint8_t> encodeXrgb(int width, int height, const void* pixels, int pitch);
};

}  // namespace engine
