#include "engine/platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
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

// Lines logged on two threads reach the sinks one after the other; a sink that logs
// itself (on the same thread) may.
std::recursive_mutex& deliveryMutex()
{
    static std::recursive_mutex m;
    return m;
}

void toSinks(const std::string& line)
{
    std::vector<SinkEntry> snapshot;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        if (sinks().empty())
            return;
        snapshot = sinks();
    }
    std::lock_guard<std::recursive_mutex> delivering(deliveryMutex());
    for (auto& entry : snapshot)
        entry.sink(line);
}

// One write for the whole text: lines logged on two threads at once never mix.
void toStderr(const std::string& text)
{
    if (g_toStderr && !text.empty())
        std::fwrite(text.data(), 1, text.size(), stderr);
}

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

    // Lines whose text already ends in a line feed (a JSON text, say) get no second one.
    const bool ended = !line.empty() && line.back() == '\n';
    if (!ended)
        line += '\n';
    toStderr(line);
    if (!ended)
        line.pop_back();
    toSinks(line);
}

void logLines(const std::vector<std::string>& lines)
{
    std::string text;
    size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    toStderr(text);
    for (const std::string& line : lines)
        toSinks(line);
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

std::string logExcerpt(const std::string& text, size_t mostCharacters)
{
    // A character is a lead byte and the continuation bytes (10xxxxxx) its lead asks
    // for, so the cut never splits one; any other byte, a stray continuation byte too,
    // is a character of its own (so bytes that are no UTF-8 cannot hide a long text).
    size_t characters = 0;
    int owed = 0;  // continuation bytes the last lead byte still asks for
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (owed > 0 && (byte & 0xC0) == 0x80) {
            --owed;
            continue;
        }
        if (characters++ == mostCharacters)
            return text.substr(0, at) + "... (" + std::to_string(text.size()) + " bytes in all)";
        owed = (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2 : (byte & 0xF8) == 0xF0 ? 3 : 0;
    }
    return text;
}

}  // namespace engine
