// onestroke: the game on the desktop, in a window or headless (see HostOptions.h and
// host/HostScript.h for the command line and the script lines).
#include <malloc.h>

#include <cstdio>
#include <string>

#include "Host.h"
#include "HostOptions.h"

namespace {

// The most glibc takes as the size below which blocks come from the heap.
const int kLargestHeapBlock = 32 << 20;

}  // namespace

int main(int argc, char** argv)
{
    // Large blocks (a frame's pixels, its PNG, a decoded picture) from the heap rather
    // than mapped afresh each time, and freed room kept: each new mapping is cleared
    // and faulted in page by page, and every unmapping stops the other threads for a
    // flush. The start's frame saved and the exit cost about a millisecond less.
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock);
    // First of all, so a quit signal at any moment of the start still ends cleanly.
    Host::installQuitSignals();
    HostOptions options;
    std::string error;
    if (!HostOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "onestroke: %s\n%s", error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    Host host(options);
    return host.run();
}
