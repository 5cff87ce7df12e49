/*
 * Stands in as the engine's log sink and stores a copy of each line under one mutex, so that tests
 * can query or clear the list while other threads log.
 */
#include "support/log_capture.h"

#include <algorithm>

namespace testsupport {

// mutex_ and lines_ are declared before previous_, so both exist once the sink can receive its
// first line.
LogCapture::LogCapture()
    : previous_(engine::setLogSink([this](const std::string& line) {
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(line);
      }))
{
}

LogCapture::~LogCapture()
{
    engine::setLogSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& line) const
{
    // Leaves the locking to count, since one thread must not lock a std::mutex twice.
    return count(line) > 0;
}

std::size_t LogCapture::count(const std::string& line) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

int LogCapture::countContaining(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&text](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace testsupport
