#pragma once
// Where the game page puts its parts on a surface, worked out from the sizes they are
// drawn at. Positions are centres in surface pixels (y up), except the drawing area,
// whose layer stands on its bottom edge.
//
// On a surface of 16:9 or wider, back, hint, undo and restart share the top row, the
// title sits under it and the board a gap under the title; the level's name is at the
// bottom. A taller surface (a phone of 9:19.5) would leave its lower third empty and
// the buttons the player needs most in the corner farthest from a thumb: there the
// board is centred in the height under the title and hint, undo and restart sit in a
// row under it. Either way tips have the free band under the board (under the row on a
// tall surface) above the level's name, where no dot is.
#include "engine/Types.h"

// What the layout is laid out of, at the size each is drawn (zero for a part left out).
struct DralGameParts {
    engine::Size back, hint, undo, restart;
    float titleHeight = 0;
    float pictureHeight = 0;  // the drawing area's picture
    float levelLabelHeight = 0;
};

class DralGameLayout {
public:
    DralGameLayout(const engine::Size& surface, const DralGameParts& parts);

    // More than a rounding taller than 16:9.
    static bool isTallSurface(const engine::Size& surface);
    bool isTall() const { return m_tall; }

    engine::Vec2 back() const { return m_back; }
    engine::Vec2 hint() const { return m_hint; }
    engine::Vec2 undo() const { return m_undo; }
    engine::Vec2 restart() const { return m_restart; }
    engine::Vec2 title() const { return m_title; }
    // The bottom edge of the drawing area's layer, whose picture stands on it.
    float areaBottom() const { return m_areaBottom; }
    engine::Vec2 levelLabel() const { return m_levelLabel; }
    // The middle of the band tips have.
    engine::Vec2 tipSpot() const { return m_tipSpot; }

private:
    void layTopRow(const engine::Size& surface, const DralGameParts& parts);
    void layRowUnderBoard(const engine::Size& surface, const DralGameParts& parts);

    bool m_tall = false;
    engine::Vec2 m_back, m_hint, m_undo, m_restart, m_title, m_levelLabel, m_tipSpot;
    float m_areaBottom = 0;
};
