/*
 * Runs one spin charge per table row against balances set beforehand, then compares the returned
 * code, both balances, the experience gained and the shared boost multiplier. A normal or auto
 * spin costs 50 line bets in chips, a free one none. Chips are settled first, so a shortage there
 * leaves everything untouched.
 */
#include "view_test_support.h"

#include "slots/common/SpinCharge.h"

#include <limits>

namespace {

using namespace view_test;
using slots::SpinCharge;

struct ChargeCase {
    const char* what;
    int type;
    int64_t lineBet;
    int64_t chips;
    int64_t gems;
    int multiplier;
    // Expected:
    int code;
    int64_t chipsAfter;
    int64_t gemsAfter;
    int64_t xpAdded;
    int multiplierAfter;
};

// With line bet 4 and multiplier 3, chips fall by 200 and gems by 3. When gems are short, the
// chips stay spent, experience is still added and the multiplier drops to 1.
const ChargeCase kChargeCases[] = {
    {"normal, chips short", 0, 10, 499, 50, 5, 2, 499, 50, 0, 5},
    {"auto, chips short", 1, 10, 0, 0, 1, 2, 0, 0, 0, 1},
    {"normal, chips exactly covered", 0, 10, 500, 0, 1, 0, 0, 0, 10, 1},
    {"normal with booster", 0, 4, 1000, 7, 3, 0, 800, 4, 4, 3},
    {"normal, gems short for the booster", 0, 10, 1000, 3, 5, 3, 500, 3, 10, 1},
    {"auto, gems short for the booster", 1, 6, 300, 9, 10, 3, 0, 9, 6, 1},
    {"free, no booster", 2, 20, 0, 0, 1, 0, 0, 0, 20, 1},
    {"free with booster", 2, 20, 5, 2, 2, 0, 5, 0, 20, 2},
    {"free, gems short for the booster", 2, 20, 5, 4, 5, 3, 5, 4, 20, 1},
    {"a charge beyond the 64-bit range", 0, std::numeric_limits<int64_t>::max() / 10,
     std::numeric_limits<int64_t>::max(), 0, 1, 2, std::numeric_limits<int64_t>::max(), 0, 0, 1},
};

TEST(SpinChargeTest, ChargesChipsThenBoosterGemsThenAddsExperience)
{
    slot_test::LogCapture quiet;
    for (const ChargeCase& row : kChargeCases) {
        setBalances(row.chips, row.gems, row.multiplier);
        const Balances before = balances();
        const SpinCharge charge = slots::chargeSpin(row.lineBet, row.type);
        EXPECT_EQ(charge.code, row.code) << row.what;
        EXPECT_EQ(balances().chips, row.chipsAfter) << row.what;
        EXPECT_EQ(balances().gems, row.gemsAfter) << row.what;
        // Experience is compared as a gain, since the row sets no starting value for it.
        EXPECT_EQ(balances().xp - before.xp, row.xpAdded) << row.what;
        EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, row.multiplierAfter) << row.what;
        if (row.code != slots::kSpinChipsShort) {
            EXPECT_EQ(charge.multiplier, row.multiplierAfter) << row.what;
        }
    }
    // The multiplier lives in a shared object and would otherwise carry over into later tests.
    DataCenter::sharedCenter()->boostMultiplier = 1;
}

}  // namespace
