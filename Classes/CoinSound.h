// The coin jingle the bonus games play for an amount: small, middle and large amounts sound different.
#pragma once

#include <cstdint>

// "qv/sfx/coins_get31" below 100, "qv/sfx/coins_get32" from 100 to 499, "qv/sfx/coins_get3" above.
const char* coinSoundFor(int64_t amount);
