/*
 * Formats a printf-style message and passes it with its tag to the engine log, under the matching
 * engine priority.
 */
#include "platform/android_log.h"

#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

// Values beyond either end are clamped: 1 becomes Verbose and 7 becomes Error. The cast relies on
// both enums giving the levels between the same numbers.
engine::LogPriority toEnginePriority(int priority)
{
    if (priority <= ANDROID_LOG_VERBOSE) {
        return engine::LogPriority::Verbose;
    }
    if (priority >= ANDROID_LOG_ERROR) {
        return engine::LogPriority::Error;
    }
    return static_cast<engine::LogPriority>(priority);
}

}  // namespace

int androidLogPrint(int priority, const char* tag, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // real formatting.
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(arguments);
    engine::logTagged(toEnginePriority(priority), tag, text.c_str());
    // A formatting error gives a negative length; an empty text is then logged and 0 returned.
    return length > 0 ? length : 0;
}

}  // namespace platform
