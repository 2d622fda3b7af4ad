#include "plugin/PluginLibrary.h"

#include <dlfcn.h>

namespace engine {

bool PluginLibrary::isAvailable()
{
    return true;
}

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& error)
{
    // RTLD_LOCAL: two plug-ins built from the same source must not share symbols.
    // RTLD_NODELETE: the code stays mapped after the close, until the process ends. A
    // plug-in's thread may outlive its close (a share result sent late, a flush still
    // running); unmapped, the next instruction it ran would end the game.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "dlopen failed";
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle));
}

PluginLibrary::~PluginLibrary()
{
    ::dlclose(m_handle);
}

void* PluginLibrary::symbol(const char* name) const
{
    return ::dlsym(m_handle, name);
}

}  // namespace engine
