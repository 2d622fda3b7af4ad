/*
 * Reads image sizes through the shared texture store and does the arithmetic for stretched bars,
 * keeping no state of its own.
 */
#include "game/DralBar.h"

#include <cmath>

#include "engine/Theatre.h"
#include "engine/Texture.h"
#include "engine/TextureStore.h"

namespace {
constexpr float kBarCap = 9;
}

bool dralImageSize(const std::string& path, engine::Size& out)
{
    engine::Texture* texture = engine::Theatre::shared()->getTextureStore()->loadTexture(path);
    if (!texture) {
        return false;
    }
    out = texture->getSize();
    return true;
}

engine::Rect dralBarRect(const engine::Size& image)
{
    return engine::Rect(0, 0, image.width, image.height);
}

// What the caps leave: a 30 by 24 image gives a centre of 12 by 6 at (9,9). Sides must exceed 18
// for a centre to remain.
engine::Rect dralBarCentreRect(const engine::Size& image)
{
    return engine::Rect(kBarCap, kBarCap, image.width - 2 * kBarCap, image.height - 2 * kBarCap);
}

// From (0,10) to (0,0) the rotation is -90 and the length 10; swapping the points turns the bar
// half round.
DralBarPlacement dralBarBetween(const engine::Vec2& p0, const engine::Vec2& p1)
{
    const float dx = p0.x - p1.x;
    const float dy = p0.y - p1.y;
    DralBarPlacement bar;
    // The engine turns clockwise for positive angles, hence the minus.
    bar.rotation = static_cast<float>(-std::atan2(dy, dx) * 180.0 / M_PI);
    bar.position = engine::Vec2((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    bar.length = std::trunc(std::sqrt(dx * dx + dy * dy));
    return bar;
}
