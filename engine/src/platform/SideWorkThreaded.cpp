// The form of SideWork where the platform has threads: a thread a piece of work.
#include "engine/platform/SideWork.h"

#include <thread>

namespace engine {

struct SideWork::Worker {
    std::thread thread;
};

SideWork::SideWork() = default;

SideWork::~SideWork()
{
    wait();
}

bool SideWork::besideTheCaller()
{
    return true;
}

void SideWork::run(const std::function<void()>& work)
{
    wait();
    m_worker = std::make_unique<Worker>();
    m_worker->thread = std::thread(work);
}

bool SideWork::running() const
{
    return m_worker && m_worker->thread.joinable();
}

void SideWork::wait()
{
    if (running())
        m_worker->thread.join();
    m_worker.reset();
}

}  // namespace engine
