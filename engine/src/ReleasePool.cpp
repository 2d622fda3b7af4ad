#include "engine/ReleasePool.h"

#include <algorithm>

#include "engine/RefCounted.h"

namespace engine {

ReleasePool* ReleasePool::shared()
{
    static ReleasePool* pool = new ReleasePool();  // lives as long as the process
    return pool;
}

void ReleasePool::add(RefCounted* object)
{
    if (object)
        m_objects.push_back(object);
}

void ReleasePool::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    // Releasing may hand more objects (a destructor letting go of children):
    // take the list in rounds until it stays empty.
    while (!m_objects.empty()) {
        std::vector<RefCounted*> round;
        round.swap(m_objects);
        for (RefCounted* object : round)
            object->release();
    }
    m_draining = false;
}

bool ReleasePool::contains(const RefCounted* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
