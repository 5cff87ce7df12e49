// The hand-over queue: any thread posts work, the main loop runs it in arrival order once per frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Thread-safe. Usable from process start, before any director exists.
    static void post(std::function<void()> work);
    // Runs what was posted before the call, in arrival order; work posted meanwhile waits for the next call.
    static void runPosted();
    // Drops all pending work without running it (the end of the loop).
    static void clear();
    static std::size_t pendingCount();
    // Blocks until work is pending or the limit has passed; true when work is pending. For test helpers
    // and the headless runner that wait on an engine worker, never for the frame loop of a real-time run.
    static bool waitForWork(std::chrono::milliseconds limit);
};

}  // namespace engine
