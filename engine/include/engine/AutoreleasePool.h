#pragma once
// The pool that holds the references given up by Ref::autorelease() until the director
// drains it at the end of every step (and on Director::reset). Draining releases each
// entry once, in the order they were added; objects autoreleased while the pool is
// being drained (a destructor letting go of its children) are released in the same
// drain.
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    void drain();
    // Entries waiting to be released (an object autoreleased twice counts twice).
    std::size_t size() const { return m_objects.size(); }
    bool contains(const Ref* object) const;

private:
    AutoreleasePool() = default;
    std::vector<Ref*> m_objects;
    bool m_draining = false;
};

}  // namespace engine
