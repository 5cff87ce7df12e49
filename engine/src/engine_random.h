// The engine's own random numbers (particle variances), kept apart from the game's lrand48 sequence.
#pragma once

#include <cstdint>

namespace engine::detail {

// A private generator with a fixed start state; the test reset puts it back there.
class EngineRandom {
public:
    static EngineRandom& instance();

    std::uint64_t next();
    // Uniform in [−1, 1).
    float minusOneToOne();
    void restart() { state_ = kStartState; }

private:
    static constexpr std::uint64_t kStartState = 0x2545F4914F6CDD1Dull;
    std::uint64_t state_ = kStartState;
};

}  // namespace engine::detail
