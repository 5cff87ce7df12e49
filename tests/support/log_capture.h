// Collects the engine's log lines while it lives, from any thread, then puts back the sink it replaced.
#pragma once

#include "engine/log.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Lines equal to `line`.
    bool contains(const std::string& line) const;
    std::size_t count(const std::string& line) const;
    // Lines that hold `text` anywhere.
    int countContaining(const std::string& text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

}  // namespace testsupport
