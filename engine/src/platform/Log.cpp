#include "engine/platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

std::vector<SinkEntry>& sinks()
{
    static std::vector<SinkEntry> s;
    return s;
}

std::atomic<bool> g_toStderr{true};
int g_nextSinkId = 1;

}  // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    if (g_toStderr) {
        // Lines whose text already ends in a line feed (a JSON text, say) get no second one.
        std::fputs(line.c_str(), stderr);
        if (line.empty() || line.back() != '\n')
            std::fputc('\n', stderr);
    }
    std::vector<SinkEntry> snapshot;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        snapshot = sinks();
    }
    for (auto& entry : snapshot)
        entry.sink(line);
}

int addLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    int id = g_nextSinkId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    auto& s = sinks();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->id == id) {
            s.erase(it);
            return;
        }
    }
}

void setLogToStderr(bool on)
{
    g_toStderr = on;
}

}  // namespace engine
