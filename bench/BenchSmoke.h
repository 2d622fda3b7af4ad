#pragma once
// --smoke: how CTest runs every benchmark once (the bench.* entries), so none rots: each
// measurement once and small, enough to show that the benchmark still runs and finds its
// files. The figures it prints then say nothing; bench/README.md's commands run the real thing.
#include <cstring>
#include <vector>

namespace bench {

inline bool& smokeRun()
{
    static bool on = false;
    return on;
}

// Takes --smoke out of the arguments and remembers it.
inline void takeSmokeFlag(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smokeRun() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

// n in a real run, 1 in a smoke run.
inline int rounds(int n)
{
    return smokeRun() ? 1 : n;
}

// The arguments for the benchmark library, ending with a null: in a smoke run each
// benchmark is timed only briefly.
inline std::vector<char*> libraryArguments(int argc, char** argv)
{
    static char briefly[] = "--benchmark_min_time=0.001";
    std::vector<char*> args(argv, argv + argc);
    if (smokeRun())
        args.push_back(briefly);
    args.push_back(nullptr);
    return args;
}

}  // namespace bench
