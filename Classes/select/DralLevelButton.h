#pragma once
// The numbered button of one level: a locked or unlocked picture with the level's
// number over it. Only the number takes touches (a push button that claims and
// keeps the touches beginning on it); a tap on it is reported to the target. A
// touch beginning on the picture beside the number goes on to whatever lies below,
// so the pages can be swiped from between the numbers.
//
// The layer's origin is the button's centre: the picture and the number are centred
// on it. The pressed image is accepted for symmetry but not shown. A number too wide
// for the middle of the tile (three or four digits) is drawn smaller, so it stays
// inside the tile and clear of the badges in its top corners (the padlock of a locked
// tile, the marks below).
//
// Marks of what the player did: a tick in the top right corner once the level is
// passed, a star in the top left once it was passed without a hint, and a golden
// frame round the newest open level.
#include <functional>
#include <string>

#include "engine/PushButton.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "select/TextButtonState.h"

class DralLevelButton;
using DralLevelButtonCallback = std::function<void(DralLevelButton*)>;

class DralLevelButton : public engine::Layer {
public:
    static DralLevelButton* create(const std::string& normalImage, const std::string& pressedImage,
                                   const std::string& text);
    virtual bool initWithImage(const std::string& normalImage, const std::string& pressedImage,
                               const std::string& text);

    // The target is not retained; the callback runs only while both are set.
    void setTarget(engine::Node* target, DralLevelButtonCallback callback);
    // 0 unlocked, 1 locked; anything else is ignored.
    void setState(TextButtonState state);
    void buttonCallback(engine::RefCounted* sender, engine::ButtonEvent event);

    // The size the number is drawn at: its full size, or less when it would not fit.
    float getNumberFontSize() const;
    // Draws the number at that size (a page gives all its numbers the size of its
    // smallest, so that they match).
    void setNumberFontSize(float size);

    void setMarks(bool passed, bool withoutHint);
    void setNewest(bool newest);

    engine::Sprite* getPicture() const { return m_picture; }
    engine::PushButton* getNumber() const { return m_number; }

private:
    engine::Sprite* cornerMark(engine::Sprite*& mark, const char* image, float side);

    engine::Node* m_target = nullptr;  // not owned
    DralLevelButtonCallback m_callback;
    engine::Sprite* m_picture = nullptr;      // child
    engine::PushButton* m_number = nullptr;   // child
    engine::Sprite* m_passedMark = nullptr;   // child once made, then shown or hidden
    engine::Sprite* m_noHintMark = nullptr;   // likewise
    engine::Sprite* m_newestFrame = nullptr;  // likewise
};
