/*
 * Opens libcurl at run time, fills a table with its functions and initialises it, all on the first
 * call of lib(). The outcome is kept, so later callers get the same table or the same null.
 */
#include "net/CurlLibrary.h"

#include <mutex>

#include "RuntimeLibrary.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Debian's runtime package of libcurl (libcurl4) installs this name.
const char* const kLibraryName = "libcurl.so.4";

// F is deduced from the table's field, so the symbol gets that field's function type.
template <class F>
bool find(void* handle, const char* symbol, F& out)
{
    return findSymbol(handle, "HttpClient", kLibraryName, symbol, out);
}

// Stops at the first function that is not found; a library that lacks even one counts as unusable.
bool load(void* handle, CurlLibrary& c)
{
    return find(handle, "curl_global_init", c.global_init) && find(handle, "curl_easy_init", c.easy_init) &&
           find(handle, "curl_easy_setopt", c.easy_setopt) && find(handle, "curl_easy_getinfo", c.easy_getinfo) &&
           find(handle, "curl_easy_strerror", c.easy_strerror) && find(handle, "curl_easy_cleanup", c.easy_cleanup) &&
           find(handle, "curl_multi_init", c.multi_init) && find(handle, "curl_multi_add_handle", c.multi_add_handle) &&
           find(handle, "curl_multi_remove_handle", c.multi_remove_handle) &&
           find(handle, "curl_multi_perform", c.multi_perform) && find(handle, "curl_multi_poll", c.multi_poll) &&
           find(handle, "curl_multi_wakeup", c.multi_wakeup) &&
           find(handle, "curl_multi_info_read", c.multi_info_read) &&
           find(handle, "curl_multi_cleanup", c.multi_cleanup);
}

const CurlLibrary* open()
{
    void* handle = openRuntimeLibrary("HttpClient", kLibraryName, "every request fails");
    if (!handle)
        return nullptr;
    static CurlLibrary library;
    // The functions must be loaded first, since global_init is called through the table.
    if (!load(handle, library) || library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log("HttpClient: %s cannot be used; every request fails", kLibraryName);
        return nullptr;  // the handle stays open: nothing else would use it
    }
    return &library;
}

}  // namespace

const CurlLibrary* CurlLibrary::lib()
{
    static std::once_flag once;
    static const CurlLibrary* library = nullptr;
    // Threads that call at the same time wait for the one open(). A null result is final too, as
    // the flag is then set.
    std::call_once(once, [] { library = open(); });
    return library;
}

}  // namespace engine
