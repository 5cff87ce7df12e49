// The one seeding of the game's random generator (lrand48) at application start.
#pragma once

#include <optional>

namespace engine {

// The value of GAME_SEED when it is a whole decimal number; empty when unset or malformed (logged).
std::optional<long> seedFromEnvironment();
// Seeds srand48 with GAME_SEED when set, else from the system's entropy. Returns the seed used.
// The engine itself never draws from the generator.
long seedGameRandom();

}  // namespace engine
