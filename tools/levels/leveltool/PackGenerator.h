#pragma once
// Writes the pack's three category sources from hand-drawn pictures. Two kinds of
// drawing feed it (levels/drawings/): figures drawn dot by dot (figures.txt, in the
// level format) and pictures drawn in square and half-square cells (cells.txt), which
// the level generator (Classes/generate/LevelGenerator) turns into figures in each of
// its patterns. Every candidate is scaled to fill the drawing area inside its margin,
// centred, checked by the pack's rules and replayed by the game's touch rules, and
// measured (DifficultyMeasure); one that repeats a figure taken before (turned,
// mirrored or scaled) or is a near copy of one (FigureLikeness) is left out. Hard
// takes the pictures with the most traps whose lines have room for a finger
// (LineRoom); classic and normal share the easier figures spread evenly over their
// range. Each category lists its figures easiest first and starts in the upper half
// of the one before. The same drawings and shipped sources always give the same text.
#include <string>
#include <vector>

class PackGenerator {
public:
    struct Style {
        std::string key;  // "classic", "normal" or "hard"
        int catid = 0;
        std::string name;
        int firstLevelId = 0;
        int count = 0;  // levels kept
    };

    static bool styleForKey(const std::string& key, Style& style);
    static std::vector<std::string> styleKeys();

    struct Output {
        std::string source;   // the category's source file
        std::string retired;  // the record of the levels it shipped before and has no more
    };

    // The whole source file of the category, made from the drawings in `drawingsDir`,
    // and its record of retired levels. A figure the category shipped before (its
    // source beside the drawings' folder, `../KEY.txt`, and `../retired/KEY.txt`)
    // keeps its id; a new one takes the next id the category never used. False (and
    // why) when the drawings cannot be read or give too few figures.
    static bool generate(const Style& style, const std::string& drawingsDir, Output& output, std::string& why);
};
