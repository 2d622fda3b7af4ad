/*
 * Counts the owners of an object and deletes it when release takes the count to zero; autorelease
 * hands the object to the pool instead of changing the count here.
 */
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "engine/platform/Log.h"

namespace engine {

Ref::Ref() = default;

Ref::~Ref() = default;

void Ref::retain()
{
    ++m_referenceCount;
}

void Ref::release()
{
    if (m_referenceCount == 0) {
        log("Ref: release of an object with no references left (%p)", static_cast<void*>(this));
        return;
    }
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace engine
