#pragma once
// The tail of every create(...): keep and autorelease the object when its
// initialisation succeeded, delete it otherwise.
namespace engine {

template <typename T>
T* adoptOrDelete(T* object, bool initialised)
{
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
