#pragma once
// A short notice in the middle of the screen: fades in, stays, fades out and
// removes itself, 2.7 seconds in all. Fire and forget; every call makes a new
// label, so two notices close together overlap. The text stands on a dark backing,
// so it reads over whatever is below (level buttons, a figure). A tip too wide for
// the window shrinks, and wraps if it must, so that it stays whole on a narrow phone.
#include <string>

#include "engine/TextLabel.h"

namespace engine {
class Node;
}

class QZTipLabel : public engine::TextLabel {
public:
    static QZTipLabel* create();
    // With no layer the tip goes on the current scene at the window's centre; a
    // given layer gets it at its own origin.
    // Returns the tip (it removes itself when it has faded), null when none was shown.
    static QZTipLabel* showText(const std::string& text, engine::Node* layer);

    void fadeOutFinished();

private:
    void fitWidth(float room);
    void addBacking();
};
