#pragma once
// Whether two levels look alike to a player, though their dots and lines differ: drawn
// to one size, turned or mirrored onto each other (the eight turns and mirrors of a
// square), at least nine tenths of the ink of each falls on the ink of the other, and
// nine tenths of the dots of each on a dot of the other. A bat and a crab made of the
// same lattice look alike; a square and a square with one diagonal do not.
//
// Each figure is drawn once into a small raster (one 64-bit word a row), so comparing
// every pair of a pack is quick.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/LevelFigure.h"

class PictureLikeness {
public:
    static constexpr int kSize = 64;  // raster side
    static constexpr double kShare = 0.9;

    struct Drawn {
        using Raster = std::array<uint64_t, kSize>;
        // By turn (0..3 quarter turns, then the same mirrored): the ink, and the ink
        // widened by a pixel each way (what counts as falling on it).
        std::array<Raster, 8> ink, near;
        std::array<std::vector<std::pair<float, float>>, 8> dots;
        int inkCount = 0;
    };
    static Drawn draw(const LevelFigure& figure);

    static bool alike(const Drawn& a, const Drawn& b);
    static bool alike(const LevelFigure& a, const LevelFigure& b) { return alike(draw(a), draw(b)); }

    struct Pair {
        size_t first = 0, second = 0;  // indexes, first < second
    };
    static std::vector<Pair> alikePairs(const std::vector<LevelFigure>& figures);
};
