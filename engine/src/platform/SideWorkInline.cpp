// The form of SideWork for the browser build, which is made without threads: the work
// runs in place, so it has always ended when run() returns.
#include "engine/platform/SideWork.h"

namespace engine {

struct SideWork::Worker {};

SideWork::SideWork() = default;

SideWork::~SideWork() = default;

bool SideWork::besideTheCaller()
{
    return false;
}

void SideWork::run(const std::function<void()>& work)
{
    work();
}

bool SideWork::running() const
{
    return false;
}

void SideWork::wait() {}

}  // namespace engine
