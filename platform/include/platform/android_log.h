// The Android log's print call for the desktop and the tests: "TAG: text" lines through the engine log.
#pragma once

namespace platform {

// Priorities numbered as the Android log numbers them.
enum AndroidLogPriority {
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
};

// Formats printf-style and writes one "TAG: text" line; returns the number of characters of the text.
int androidLogPrint(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace platform
