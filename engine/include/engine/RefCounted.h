#pragma once
// Object lifetime in the engine.
//
// Every engine object is reference counted. A new object starts with one reference;
// retain() adds one, release() drops one and deletes the object at zero. releaseLater()
// hands that first reference to the ReleasePool, which releases it when the
// theatre drains the pool at the end of Theatre::step: an object that nobody retained
// by then is deleted. create(...) functions construct, initialise and hand the object to
// adoptOrDelete, which hands to the release pool it or, when the initialisation failed, deletes it.
//
// Who holds references: a parent its children, the action runner its running actions,
// the theatre its scene stack, the texture store its textures, a sprite its texture.
// When the engine itself lets go of an object (a child removed, a scene popped, an
// action finished or stopped) it hands to the release pool instead of releasing, so the object
// lives until the end of the step: code that is running inside a callback of a node it
// just removed, or of a scene it just popped, never runs on a deleted object.
#include <cstdint>

namespace engine {

class RefCounted {
public:
    virtual ~RefCounted();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the release pool (released at the end of the step).
    RefCounted* releaseLater();
    unsigned int getRetainCount() const { return m_referenceCount; }

protected:
    RefCounted();
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    unsigned int m_referenceCount = 1;
};

// The tail of every create(...): `return adoptOrDelete(object, object->init(...));`
// keeps and hands to the release pool the object when its initialisation succeeded, deletes it and
// gives null otherwise.
template <typename T>
T* adoptOrDelete(T* object, bool initialised)
{
    if (initialised) {
        object->releaseLater();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
