#pragma once
// The engine's debug log. Every line goes to standard error and to any sinks that
// are attached (tests attach one to read what was written). printf-style.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Many lines at once: one write to standard error, each line to the sinks on its own.
void logLines(const std::vector<std::string>& lines);

using LogSink = std::function<void(const std::string& line)>;
// Returns an id for removeLogSink. Sinks are called on the thread that logs, one line at
// a time (lines logged on two threads at once are handed over one after the other).
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Silences standard error (sinks still get every line); for benchmarks and noisy tests.
void setLogToStderr(bool on);

// A text from outside (a configured value, a key) as a log line shows it: its first
// `mostCharacters` UTF-8 characters, and when it is longer, how long it is in all, so one
// huge value never floods the log.
constexpr size_t kMostLoggedCharacters = 200;
std::string logExcerpt(const std::string& text, size_t mostCharacters = kMostLoggedCharacters);

}  // namespace engine
