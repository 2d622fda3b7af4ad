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

// findSymbol over one opened library, for the function filling its table.
class SymbolFinder {
public:
    SymbolFinder(void* handle, const char* owner, const char* name) : m_handle(handle), m_owner(owner), m_name(name) {}

    template <class F>
    bool operator()(const char* symbol, F& out) const
    {
        return findSymbol(m_handle, m_owner, m_name, symbol, out);
    }

private:
    void* m_handle;
    const char* m_owner;
    const char* m_name;
};

// Opens library `name` and has `fill` fill a table of its functions; the table, or
// nullptr after the log line of openRuntimeLibrary, or "OWNER: NAME cannot be used;
// CONSEQUENCE" when `fill` fails (a symbol missing, the library's own set-up refused).
// Made for one call a table type: the callers keep the result in a static of their own.
template <class Table>
const Table* openRuntimeTable(const char* owner, const char* name, const char* consequence,
                              bool (*fill)(const SymbolFinder& find, Table& table))
{
    void* handle = openRuntimeLibrary(owner, name, consequence);
    if (!handle)
        return nullptr;
    static Table table;
    if (!fill(SymbolFinder(handle, owner, name), table)) {
        log("%s: %s cannot be used; %s", owner, name, consequence);
        return nullptr;  // the handle stays open: nothing else would use it
    }
    return &table;
}

}  // namespace engine
