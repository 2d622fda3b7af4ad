#pragma once
// One finger on the screen, from touch-down to touch-up. Locations are in window
// pixels: getLocation* with y up (the scene graph's space), getWindowLocation* with
// y down (as the host and screenshots see them).
#include "engine/RefCounted.h"
#include "engine/Types.h"

namespace engine {

class Touch : public RefCounted {
public:
    Touch(int id, const Vec2& viewPoint, float surfaceHeight);

    int getId() const { return m_id; }
    Vec2 getLocation() const { return toWorld(m_point); }
    Vec2 getPreviousLocation() const { return toWorld(m_previousPoint); }
    Vec2 getStartLocation() const { return toWorld(m_startPoint); }
    const Vec2& getWindowLocation() const { return m_point; }

    // The touch router moves the touch; the previous point becomes the old current one.
    void moveTo(const Vec2& viewPoint);

private:
    Vec2 toWorld(const Vec2& p) const { return {p.x, m_surfaceHeight - p.y}; }
    int m_id;
    Vec2 m_point, m_previousPoint, m_startPoint;  // view space, y down
    float m_surfaceHeight;
};

}  // namespace engine
