/*
 * Decides what an egg may be worth at the player's level and which picture stands for it. The
 * level is read anew on each call, so the lists change as soon as the player levels up.
 */
#include "Egg.h"

#include "DataCenter.h"

namespace {

// The coin values every level may see; higher levels add larger ones in front.
const std::vector<int> kCommonCoins{900, 800, 700, 600, 500, 450, 400, 350, 300, 250, 200, 150, 100, 50};
const std::vector<int> kCoinsFromLevel5{4000, 3500, 3000, 2500, 2000, 1800, 1600, 1500, 1400, 1200, 1000};
const std::vector<int> kCoinsFromLevel10{9000, 8000, 7500, 7000, 6000, 5000};
const std::vector<int> kCoinsFromLevel20{25000, 22500, 20000, 17500, 15000, 12500, 10000};
const std::vector<int> kFreeSpinsFromLevel10{25, 20, 15, 12, 10, 7};
const std::vector<int> kFreeSpinsBelowLevel10{10, 7};

std::vector<int> joined(const std::vector<int>& front, const std::vector<int>& back)
{
    std::vector<int> values(front);
    values.insert(values.end(), back.begin(), back.end());
    return values;
}

// Tested from the highest level down, and only one extra table is joined: level 12 gets 9000 to
// 5000 and then 900 to 50, without the 4000 to 1000 of level 5.
std::vector<int> coinValues(int level)
{
    if (level >= 20) {
        return joined(kCoinsFromLevel20, kCommonCoins);
    }
    if (level >= 10) {
        return joined(kCoinsFromLevel10, kCommonCoins);
    }
    if (level >= 5) {
        return joined(kCoinsFromLevel5, kCommonCoins);
    }
    return kCommonCoins;
}

}  // namespace

std::vector<EGG_TYPE> Egg::allTypes()
{
    // Only the length of the value list matters here: below level 5 it gives 14 coin entries.
    return std::vector<EGG_TYPE>(allowedValues(EGG_TYPE_COINS).size(), EGG_TYPE_COINS);
}

std::vector<int> Egg::allowedValues(int type)
{
    const int level = DataCenter::sharedCenter()->getLevel();
    switch (type) {
    case EGG_TYPE_COINS:
        return coinValues(level);
    case EGG_TYPE_FREE_SPINS:
        return level >= 10 ? kFreeSpinsFromLevel10 : kFreeSpinsBelowLevel10;
    default:
        // One zero rather than an empty list, so a draw over the result has an entry to pick.
        return {0};
    }
}

std::string Egg::texture() const
{
    switch (type) {
    case EGG_TYPE_COINS:
        // A coin egg of 500 gives img_egg_500.png, so a new value in the tables also needs a
        // picture of that name.
        return "img_egg_" + std::to_string(value) + ".png";
    case EGG_TYPE_FREE_SPINS:
        return "img_egg_fs" + std::to_string(value) + ".png";
    default:
        return "img_egg_unkown.png";
    }
}
