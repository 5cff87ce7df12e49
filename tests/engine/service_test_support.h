// Helpers for the service tests: a temporary folder, a captured log and a bounded wait on the hand-over queue.
#pragma once

#include "engine/main_thread_queue.h"
#include "support/log_capture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace service_test {

// A fresh folder below the system temp folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern + "/";
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing "/".
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

using testsupport::LogCapture;

// Runs the hand-over queue, as the frame loop would, until done() holds or the wall-clock limit passes.
// The limit only bounds the wait for worker threads; it measures nothing.
inline bool runPostedUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (engine::MainThreadQueue::pendingCount() == 0) {
            std::this_thread::yield();
        }
        engine::MainThreadQueue::runPosted();
    }
    return true;
}

}  // namespace service_test
