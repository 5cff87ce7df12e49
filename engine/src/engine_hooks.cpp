/*
 * Keeps two lists of callbacks, one run when the director ends and one on reset. Hooks are never
 * removed and run again each time, in order of registration, so whatever they capture must stay
 * alive.
 */
#include "engine/engine_hooks.h"

#include <vector>

namespace engine {

namespace {

std::vector<std::function<void()>>& endHooks()
{
    // Created on first use, so hooks can be registered even during static initialization.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& resetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void runAll(const std::vector<std::function<void()>>& hooks)
{
    // Copied so that a hook may register another without invalidating the walk.
    const std::vector<std::function<void()>> snapshot = hooks;
    for (const auto& hook : snapshot) {
        hook();
    }
}

}  // namespace

void registerEndHook(std::function<void()> hook)
{
    endHooks().push_back(std::move(hook));
}

void registerResetHook(std::function<void()> hook)
{
    resetHooks().push_back(std::move(hook));
}

void runEndHooks()
{
    runAll(endHooks());
}

void runResetHooks()
{
    runAll(resetHooks());
}

}  // namespace engine
