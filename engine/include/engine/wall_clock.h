// The wall clock: whole seconds since the epoch, from a source tests can replace.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

using WallClockSource = std::function<std::int64_t()>;

std::int64_t wallClockSeconds();

// Installs a source and returns the one it replaced; an empty source brings back the system clock.
// The test reset brings it back too.
WallClockSource setWallClockSource(WallClockSource source);

}  // namespace engine
