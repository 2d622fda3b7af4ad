#pragma once
// The rubber band of the game page: a rose bar from the stroke's last dot to the
// finger, re-laid on every touch.
#include <string>

#include "engine/NineSliceSprite.h"

class DralCurLineView : public engine::NineSliceSprite {
public:
    // Null when the bar image cannot be loaded.
    static DralCurLineView* create();

    void updateView(const engine::Vec2& from, const engine::Vec2& to);

protected:
    using engine::NineSliceSprite::init;
    bool init(const std::string& file, const engine::Rect& rect, const engine::Rect& centreRect);

private:
    engine::Size m_lineSize;  // width: current length (whole pixels); height: thickness
};
