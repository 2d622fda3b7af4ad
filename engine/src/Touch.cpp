/*
 * Tracks a touch's start, previous and current points, all equal until the first move shifts the
 * latter two.
 */
#include "engine/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& viewPoint, float surfaceHeight)
    : m_id(id), m_point(viewPoint), m_previousPoint(viewPoint), m_startPoint(viewPoint), m_surfaceHeight(surfaceHeight)
{}

void Touch::moveTo(const Vec2& viewPoint)
{
    m_previousPoint = m_point;
    m_point = viewPoint;
}

}  // namespace engine
