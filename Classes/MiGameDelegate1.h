// MiGameDelegate1: what machine 1's egg column tells its scene when eggs break.
#pragma once

#include "slots/SlotCell.h"

#include <cstdint>
#include <vector>

class MiGameDelegate1 {
public:
    virtual void migameFreeSpin(int count) = 0;
    // Eggs broke for this many chips, already credited: the scene shows the effect.
    virtual void migameAddCoins(int64_t coins) = 0;
    virtual void migameWild(std::vector<SlotCell> cells) = 0;

protected:
    ~MiGameDelegate1() = default;
};
