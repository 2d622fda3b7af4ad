#include "engine/AutoreleasePool.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance()
{
    static AutoreleasePool* pool = new AutoreleasePool();  // lives as long as the process
    return pool;
}

void AutoreleasePool::addObject(Ref* object)
{
    if (object)
        m_objects.push_back(object);
}

void AutoreleasePool::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    // Releasing may autorelease more objects (a destructor letting go of children):
    // take the list in rounds until it stays empty.
    while (!m_objects.empty()) {
        std::vector<Ref*> round;
        round.swap(m_objects);
        for (Ref* object : round)
            object->release();
    }
    m_draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
