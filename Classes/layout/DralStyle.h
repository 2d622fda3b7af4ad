#pragma once
// The game's look in one place: the colours its texts and numbers share and the fonts
// it writes them in.
#include "engine/Types.h"

// The rose of titles, level numbers and the sequence box.
constexpr engine::Rgb kDralRose(216, 15, 162);
// A deeper rose for the game page's lines of text and the pass panel's second line.
constexpr engine::Rgb kDralDeepRose(175, 12, 132);
// The yellow of tips and of the editor's positions.
constexpr engine::Rgb kDralTipYellow(255, 255, 0);

// The font of every label, by the name the engine looks it up under.
constexpr const char* kDralFont = "Arial";
// The same font by file, for the text boxes, which take a file.
constexpr const char* kDralFontFile = "fonts/Arial.ttf";
// The level buttons' numbers.
constexpr const char* kDralNumberFontFile = "fonts/Piximisa.ttf";
