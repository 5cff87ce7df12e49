// The game's one random source: lrand48() taken modulo a count, or as a fraction.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace vornhalt::slots {

// One draw from the process-wide generator, uniform enough in 0 to count - 1 (count > 0).
inline int drawBelow(int count)
{
    // lrand48 gives 31 bits, so the 32-bit remainder is the same number and quicker to take.
    return static_cast<int>(static_cast<std::uint32_t>(lrand48()) % static_cast<std::uint32_t>(count));
}

// A fraction in [0, 1): one draw divided by 2^31.
inline float drawFraction()
{
    return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
}

}  // namespace vornhalt::slots
