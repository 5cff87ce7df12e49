// The charge of a turning spin: its chips, the booster's gems and the spin's experience.
#pragma once

#include <cstdint>

namespace vornhalt::slots {

// What SlotMachine::spin answers.
enum SpinCode : int {
    kSpinStarted = 0,
    kSpinBusy = 1,
    kSpinChipsShort = 2,
    kSpinStartedWithoutBooster = 3,
};

// The spin types a scene asks for.
enum SpinType : int { kNormalSpin = 0, kAutoSpin = 1, kFreeSpin = 2, kFireSpin = 3 };

// The booster multiplier is the one the spin paid for: its win is multiplied by it, whatever the booster
// is set to later.
struct SpinCharge {
    int code = kSpinStarted;
    int multiplier = 1;
};

// A normal, auto or free spin: 50 x lineBet chips unless free (chips short: nothing changes at all), then
// the booster multiplier in gems when it is not 1 (gems short: the multiplier goes back to 1 and the spin
// runs without it), then lineBet experience.
SpinCharge chargeSpin(int64_t lineBet, int type);

}  // namespace vornhalt::slots
