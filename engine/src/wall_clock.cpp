/*
 * Gives the wall time in whole seconds from a replaceable source, which starts as the system clock
 * and returns to it through a reset hook.
 */
#include "engine/wall_clock.h"

#include "engine/engine_hooks.h"

#include <chrono>

namespace engine {

namespace {

std::int64_t systemSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

WallClockSource& source()
{
    static WallClockSource* current = [] {
        auto* created = new WallClockSource(systemSeconds);
        registerResetHook([created] { *created = systemSeconds; });
        return created;
    }();
    return *current;
}

}  // namespace

std::int64_t wallClockSeconds()
{
    return source()();
}

WallClockSource setWallClockSource(WallClockSource replacement)
{
    WallClockSource previous = std::move(source());
    // An empty replacement selects the system clock, so wallClockSeconds() keeps a source it can
    // call.
    source() = replacement ? std::move(replacement) : WallClockSource(systemSeconds);
    return previous;
}

}  // namespace engine
