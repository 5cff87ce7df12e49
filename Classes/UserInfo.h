// UserInfo: a plain record of one player's balances, copied by value.
#pragma once

#include <cstdint>

struct UserInfo {
    int64_t chips = 0;
    int64_t gems = 0;
    int64_t xp = 0;
    // Unix second of the last collection of the timed lobby bonus; 0 = never collected.
    int64_t dailyBonusTime = 0;
    int64_t puzzleWild = 0;
    int64_t puzzleMiddle = 0;
};
