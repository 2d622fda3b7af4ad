/*
 * Fills a table of libcurl functions by name at run time and gives each caller the same table, or
 * null. The outcome of the first call stands, so a failed opening is not tried again.
 */
#include "net/CurlLibrary.h"

#include "RuntimeLibrary.h"

namespace engine {
namespace {

// Debian's runtime package of libcurl (libcurl4) installs this name.
const char* const kLibraryName = "libcurl.so.4";

// The chain stops at the first missing name. Global initialisation comes last, when the table is
// complete, and its failure counts like a missing function.
bool fill(const SymbolFinder& find, CurlLibrary& c)
{
    return find("curl_global_init", c.global_init) && find("curl_easy_init", c.easy_init) &&
           find("curl_easy_setopt", c.easy_setopt) && find("curl_easy_getinfo", c.easy_getinfo) &&
           find("curl_easy_strerror", c.easy_strerror) && find("curl_easy_cleanup", c.easy_cleanup) &&
           find("curl_multi_init", c.multi_init) && find("curl_multi_add_handle", c.multi_add_handle) &&
           find("curl_multi_remove_handle", c.multi_remove_handle) && find("curl_multi_perform", c.multi_perform) &&
           find("curl_multi_poll", c.multi_poll) && find("curl_multi_wakeup", c.multi_wakeup) &&
           find("curl_multi_info_read", c.multi_info_read) && find("curl_multi_cleanup", c.multi_cleanup) &&
           c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* CurlLibrary::lib()
{
    // A static's first initialisation is made once, whichever threads ask at once.
    static const CurlLibrary* const library =
        openRuntimeTable<CurlLibrary>("HttpClient", kLibraryName, "every request fails", fill);
    return library;
}

}  // namespace engine
