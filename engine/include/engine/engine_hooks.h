// Process-wide hooks by which engine services take part in the director's end and in the test reset.
#pragma once

#include <functional>

namespace engine {

// Run when the director ends (workers stopped and joined, stores flushed), in registration order.
void registerEndHook(std::function<void()> hook);
// Run by the headless test reset, in registration order (caches cleared, queues emptied).
void registerResetHook(std::function<void()> hook);

void runEndHooks();
void runResetHooks();

}  // namespace engine
