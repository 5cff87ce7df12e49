// The engine log: printf-style and tagged lines, a replaceable thread-safe sink, and non-fatal assertions.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// Priorities of tagged lines, numbered as the platform log numbers them.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// One line per call. Outside text goes in as an argument, never as the format.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list arguments);
// Written as "TAG: text".
void logTagged(LogPriority priority, const char* tag, const char* text);

// Receives every finished line without its newline. An empty sink restores standard error.
using LogSink = std::function<void(const std::string& line)>;
// Installs a sink and returns the one it replaced. Safe from any thread.
LogSink setLogSink(LogSink sink);
// A silenced log drops every line before formatting it (benchmarks); returns the previous state.
bool setLogSilenced(bool silenced);

// A failed condition is logged and counted; execution goes on.
void reportAssertion(const char* condition, const char* message, const char* file, const char* function);
int assertionCount();

}  // namespace engine

#define ENGINE_ASSERT(condition, message)                                                  \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            ::engine::reportAssertion(#condition, (message), __FILE__, __func__);          \
        }                                                                                  \
    } while (false)
