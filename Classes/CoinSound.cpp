/*
 * The first bound that fits wins, so zero and negative amounts get the same sound as small ones.
 */
#include "CoinSound.h"

namespace {

constexpr int64_t kMiddleFrom = 100;
constexpr int64_t kMiddleUpTo = 499;

}  // namespace

const char* coinSoundFor(int64_t amount)
{
    if (amount < kMiddleFrom) {
        return "qv/sfx/coins_get31";
    }
    if (amount <= kMiddleUpTo) {
        return "qv/sfx/coins_get32";
    }
    return "qv/sfx/coins_get3";
}
