/*
 * Formats messages and writes each as one line to the installed sink, or to stderr when there is
 * none. A single mutex covers both the sink and its replacement, while the silenced flag and the
 * assertion count are atomics read without it.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

std::mutex& sinkMutex()
{
    // Created on first use, so logging works even from the initialisers of other static objects.
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

std::atomic<int> failedAssertions{0};
std::atomic<bool> silencedLog{false};

void emit(const std::string& line)
{
    // Held while the sink runs, which keeps lines whole. A sink must therefore not log or replace
    // the sink itself: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string format(const char* format, va_list arguments)
{
    va_list measure;
    // Measuring consumes an argument list, so it works on a copy and leaves the original for the
    // second pass.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return {};
    }
    // One more for the closing zero: "abc" measures 3, needs 4, and the returned string takes 3.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

void log(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    logv(format, arguments);
    va_end(arguments);
}

void logv(const char* formatText, va_list arguments)
{
    if (silencedLog.load(std::memory_order_relaxed)) {
        return;
    }
    emit(format(formatText, arguments));
}

void logTagged(LogPriority /*priority*/, const char* tag, const char* text)
{
    if (silencedLog.load(std::memory_order_relaxed)) {
        return;
    }
    emit(std::string(tag != nullptr ? tag : "") + ": " + (text != nullptr ? text : ""));
}

LogSink setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    // Handed back so that the caller can restore it later.
    return previous;
}

bool setLogSilenced(bool silenced)
{
    return silencedLog.exchange(silenced);
}

void reportAssertion(const char* condition, const char* message, const char* file, const char* function)
{
    // Counted before logging, so silenced assertions count too.
    ++failedAssertions;
    log("Assert failed: %s (%s) at %s:%s", condition, message != nullptr ? message : "", file, function);
}

int assertionCount()
{
    return failedAssertions.load();
}

}  // namespace engine
