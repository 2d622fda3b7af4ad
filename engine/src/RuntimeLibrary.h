#pragma once
// A shared library the engine opens by name at its first use instead of linking it, so a
// start does not pay for loading it and the libraries it pulls in before it is needed.
// `owner` starts every log line ("HttpClient", "AudioPlayer").
#include <dlfcn.h>

#include "engine/platform/Log.h"

namespace engine {

// The library's handle, or nullptr with the log line "OWNER: cannot open NAME (why);
// CONSEQUENCE".
inline void* openRuntimeLibrary(const char* owner, const char* name, const char* consequence)
{
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        log("%s: cannot open %s (%s); %s", owner, name, dlerror(), consequence);
    return handle;
}

// Looks `symbol` up into `out`; a missing one is logged as "OWNER: NAME has no SYMBOL".
template <class F>
bool findSymbol(void* handle, const char* owner, const char* name, const char* symbol, F& out)
{
    out = reinterpret_cast<F>(dlsym(handle, symbol));
    if (!out)
        log("%s: %s has no %s", owner, name, symbol);
    return out != nullptr;
}

}  // namespace engine
