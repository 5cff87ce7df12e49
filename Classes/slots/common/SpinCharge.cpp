#include "slots/common/SpinCharge.h"

#include "DataCenter.h"

namespace vornhalt::slots {

namespace {

constexpr int64_t kLinesCharged = 50;

}  // namespace

SpinCharge chargeSpin(int64_t lineBet, int type)
{
    DataCenter* data = DataCenter::sharedCenter();
    if (type != kFreeSpin) {
        // A bet whose charge lies beyond the 64-bit range cannot be covered by any balance.
        int64_t chips = 0;
        if (__builtin_mul_overflow(lineBet, kLinesCharged, &chips) || !data->subChips(chips)) {
            return {kSpinChipsShort, data->boostMultiplier};
        }
    }
    SpinCharge charge;
    if (data->boostMultiplier != 1 && !data->subGems(data->boostMultiplier)) {
        data->boostMultiplier = 1;
        charge.code = kSpinStartedWithoutBooster;
    }
    charge.multiplier = data->boostMultiplier;
    data->addXp(lineBet);
    return charge;
}

}  // namespace vornhalt::slots
