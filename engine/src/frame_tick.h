// The frame counter that advances at each frame's start point: work made after it first counts next frame.
#pragma once

#include <cstdint>

namespace engine::detail {

inline std::uint64_t& frameTickStorage()
{
    static std::uint64_t tick = 1;
    return tick;
}

// Things made now carry this tick; a phase gives time only to things whose tick is older than the frame's.
inline std::uint64_t currentFrameTick()
{
    return frameTickStorage();
}

inline void advanceFrameTick()
{
    ++frameTickStorage();
}

// The tolerance of every deadline: it is reached when elapsed >= deadline - this.
inline constexpr double kDeadlineTolerance = 1e-4;

}  // namespace engine::detail
