#pragma once
// One piece of work run beside the main loop, and the wait for its end: the audio
// opener and the decoding of a frame's new pictures use it. Where the platform has
// threads the work runs on a thread of its own; the browser build is made without
// threads, and there run() does the work itself before it returns, so wait() has
// nothing left to wait for. CMake picks the form (src/platform/SideWorkThreaded.cpp or
// SideWorkInline.cpp), as it picks the stand-ins for plug-ins and HTTP; no caller tests
// the platform.
#include <functional>
#include <memory>

namespace engine {

class SideWork {
public:
    SideWork();
    // Waits for work still running: the work may use what its owner is about to free.
    ~SideWork();
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;

    // Whether run() puts the work beside its caller (false: it runs it in place). Callers
    // that only gain from work beside them (decoding in parallel) skip the detour without.
    static bool besideTheCaller();

    // Starts `work`; work started before and not waited for is waited for first.
    void run(const std::function<void()>& work);
    // Whether work was started and not waited for yet; always false in place.
    bool running() const;
    // Returns once the work started last has ended; at once when there is none.
    void wait();

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

}  // namespace engine
