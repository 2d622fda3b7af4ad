#pragma once
// libcurl, opened when the first HTTP transport is made instead of linked into the
// program: a start that sends no request loads none of it, nor the libraries it pulls in
// (TLS, LDAP, SSH, ...), which cost the start more than the rest of the game's
// libraries together. The types and constants are libcurl's own, from its header; the
// functions come from the library by name. When it cannot be opened, lib() is null and
// the reason is logged once.
#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* easy);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_cleanup)(CURLM* multi);

    // The library, opened (and globally initialised) on the first call; null when it
    // cannot be, for the life of the process.
    static const CurlLibrary* lib();
};

}  // namespace engine
