/*
 * Counts the references to a heap object and deletes it when release() brings the count to zero;
 * releaseLater() hands the object to the pool, whose drain() does the release.
 */
#include "engine/RefCounted.h"

#include "engine/ReleasePool.h"
#include "engine/platform/Log.h"

namespace engine {

RefCounted::RefCounted() = default;

RefCounted::~RefCounted() = default;

void RefCounted::retain()
{
    ++m_referenceCount;
}

void RefCounted::release()
{
    if (m_referenceCount == 0) {
        log("RefCounted: release of an object with no references left (%p)", static_cast<void*>(this));
        return;
    }
    if (--m_referenceCount == 0)
        delete this;
}

RefCounted* RefCounted::releaseLater()
{
    ReleasePool::shared()->add(this);
    return this;
}

}  // namespace engine
