// onestroke: the game on the desktop, in a window or headless (see HostOptions.h and
// host/HostScript.h for the command line and the script lines).
#include <cstdio>
#include <string>

#include "Host.h"
#include "HostOptions.h"

int main(int argc, char** argv)
{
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
