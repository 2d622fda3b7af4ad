#pragma once
// A short notice: fades in, stays, fades out and removes itself, 2.7 seconds in all.
// Fire and forget; every call makes a new label, so two notices close together
// overlap. The text stands on a dark backing, so it reads over whatever is below. It is
// drawn at the page's width scale, like the titles, so it reads the same on every
// screen; a tip too wide for the window shrinks, and wraps if it must, so that it stays
// whole on a narrow phone.
//
// It shows in the middle of the screen, unless the page under it marks a place of its
// own (markSpot): the game page keeps its tips off the dots, in the free band under
// the board.
#include <string>

#include "engine/TextLabel.h"

namespace engine {
class Node;
}

class QZTipLabel : public engine::TextLabel {
public:
    static QZTipLabel* create();
    // With no layer the tip goes on the current scene, at the spot a node of the scene
    // marks (the last one drawn, when several do), else at the window's centre; a given
    // layer gets it at its own origin.
    // Returns the tip (it removes itself when it has faded), null when none was shown.
    static QZTipLabel* showText(const std::string& text, engine::Node* layer);

    void fadeOutFinished();

    // Marks the place on `page` (in its own coordinates) where tips shown while it is
    // on the running scene go; marking again moves the place. The mark goes with the
    // page. Returns the mark, null when none could be made.
    static engine::Node* markSpot(engine::Node* page, const engine::Vec2& at);
    // The mark's name, by which a tip finds it.
    static const char* const kSpotName;

private:
    static engine::Node* findSpot(engine::Node* node);
    void fitWidth(float room, float smallest);
    void addBacking(float scale);
};
