/*
 * Carries work from any thread to the one that calls runPosted. All calls share one mutex-guarded
 * queue, which runs in the order of posting.
 */
#include "engine/main_thread_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace engine {

namespace {

struct PostedWork {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> items;
};

PostedWork& posted()
{
    static PostedWork work;
    return work;
}

}  // namespace

void MainThreadQueue::post(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(posted().mutex);
        posted().items.push_back(std::move(work));
    }
    posted().arrived.notify_all();
}

void MainThreadQueue::runPosted()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(posted().mutex);
        // Taking the whole batch lets the work run without the lock, so it can post more; that
        // waits for the next call.
        batch.swap(posted().items);
    }
    for (auto& work : batch) {
        if (work) {
            work();
        }
    }
}

void MainThreadQueue::clear()
{
    // Declared before the lock, so the dropped functions are destroyed after the mutex is free.
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(posted().mutex);
    dropped.swap(posted().items);
}

std::size_t MainThreadQueue::pendingCount()
{
    std::lock_guard<std::mutex> lock(posted().mutex);
    return posted().items.size();
}

bool MainThreadQueue::waitForWork(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(posted().mutex);
    // The condition catches work that is already there and ignores false wakeups; false means the
    // time ran out with nothing queued.
    return posted().arrived.wait_for(lock, limit, [] { return !posted().items.empty(); });
}

}  // namespace engine
