#pragma once
// The level database's messages go to standard output, not to the engine's log, and
// are flushed at once so they interleave with the log in order.
#include <cstdarg>
#include <cstdio>

__attribute__((format(printf, 1, 2))) inline void databaseNote(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::vprintf(fmt, args);
    va_end(args);
    std::fflush(stdout);
}
