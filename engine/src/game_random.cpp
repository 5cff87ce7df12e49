/*
 * Seeds the lrand48 family for the game, taking the first source that works: the GAME_SEED
 * variable, the system's entropy, then clock and process id. A fixed GAME_SEED makes runs repeat
 * the same sequence.
 */
#include "engine/game_random.h"

#include "engine/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/random.h>
#include <unistd.h>

namespace engine {

namespace {

std::optional<long> seedFromSystemEntropy()
{
    long seed = 0;
    if (getrandom(&seed, sizeof(seed), 0) == static_cast<ssize_t>(sizeof(seed))) {
        return seed;
    }
    // Reached when getrandom() fails or returns too few bytes; the full read overwrites any
    // partial seed.
    if (std::FILE* source = std::fopen("/dev/urandom", "rb")) {
        const bool complete = std::fread(&seed, sizeof(seed), 1, source) == 1;
        std::fclose(source);
        if (complete) {
            return seed;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<long> seedFromEnvironment()
{
    const char* text = std::getenv("GAME_SEED");
    if (text == nullptr) {
        return std::nullopt;
    }
    // strtol() sets errno on overflow but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be consumed: -5 passes, 12x stops at the x and is refused. Empty text
    // needs its own test, since there end also points at the terminator.
    if (*text == '\0' || end == nullptr || *end != '\0' || errno == ERANGE) {
        log("GAME_SEED is not a decimal number (\"%s\"); seeding from the system's entropy", text);
        return std::nullopt;
    }
    return value;
}

long seedGameRandom()
{
    long seed = 0;
    if (const std::optional<long> fixed = seedFromEnvironment()) {
        seed = *fixed;
        log("Random generator seeded from GAME_SEED: %ld", seed);
    } else if (const std::optional<long> entropy = seedFromSystemEntropy()) {
        seed = *entropy;
    } else {
        log("No system entropy available; seeding the random generator from the clock");
        seed = static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               static_cast<long>(getpid());
    }
    srand48(seed);
    return seed;
}

}  // namespace engine
