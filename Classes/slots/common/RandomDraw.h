// The game's one random source: lrand48() taken modulo a count.
#pragma once

#include <cstdlib>

namespace vornhalt::slots {

// One draw from the process-wide generator, uniform enough in 0 to count - 1 (count > 0).
inline int drawBelow(int count)
{
    return static_cast<int>(lrand48() % count);
}

}  // namespace vornhalt::slots
