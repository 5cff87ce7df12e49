#include "engine_random.h"

#include "engine/engine_hooks.h"

namespace engine::detail {

EngineRandom& EngineRandom::instance()
{
    static EngineRandom* created = [] {
        auto* generator = new EngineRandom();
        registerResetHook([generator] { generator->restart(); });
        return generator;
    }();
    return *created;
}

// A split-mix step: a Weyl sequence through a 64-bit mixing function.
std::uint64_t EngineRandom::next()
{
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float EngineRandom::minusOneToOne()
{
    // The top 24 bits fill a float's mantissa exactly.
    const float unit = static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
    return unit * 2.0f - 1.0f;
}

}  // namespace engine::detail
