#pragma once
// The pool that holds the references given up by RefCounted::releaseLater() until the theatre
// drains it at the end of every step (and on Theatre::reset). Draining releases each
// entry once, in the order they were added; objects handed to the release pool while the pool is
// being drained (a destructor letting go of its children) are released in the same
// drain.
#include <cstddef>
#include <vector>

namespace engine {

class RefCounted;

class ReleasePool {
public:
    static ReleasePool* shared();

    void add(RefCounted* object);
    void drain();
    // Entries waiting to be released (an object handed to the release pool twice counts twice).
    std::size_t size() const { return m_objects.size(); }
    bool contains(const RefCounted* object) const;

private:
    ReleasePool() = default;
    std::vector<RefCounted*> m_objects;
    bool m_draining = false;
};

}  // namespace engine
