// The hand-over queue: any thread posts work, the main loop runs it in arrival order once per frame.
#pragma once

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
};

}  // namespace engine
