/*
 * Keeps the player's balances and experience in one shared object and answers level, bet and bonus
 * questions from tables filled at construction. A balance change goes through _addAndSave or
 * _subtractAndSave, which alter one field of user and then write the whole state. The level is
 * worked out from the experience on each request and is not stored. A purchase uses the same add
 * methods before the observer hears of it.
 */
#include "DataCenter.h"

#include "PackageId.h"
#include "purchaseObserver.h"

#include "engine/engine_hooks.h"
#include "engine/log.h"

#include <limits>

namespace {

DataCenter* theCenter = nullptr;

const std::string kSpecialOfferSku = storeItemId("jr001");
const int64_t kSpecialOfferGems = 1000;
const int64_t kSpecialOfferChips = 400000;

// Compares against the room left before adding, because signed overflow is undefined. With a
// balance 5 below the maximum, adding 10 returns the maximum.
int64_t saturatingAdd(int64_t balance, int64_t amount)
{
    if (amount > 0 && balance > std::numeric_limits<int64_t>::max() - amount) {
        return std::numeric_limits<int64_t>::max();
    }
    if (amount < 0 && balance < std::numeric_limits<int64_t>::min() - amount) {
        return std::numeric_limits<int64_t>::min();
    }
    return balance + amount;
}

}  // namespace

DataCenter* DataCenter::sharedCenter()
{
    if (theCenter == nullptr) {
        // Outlives the instance, so a center created again after a reset does not register a
        // second hook.
        static bool resetHookRegistered = false;
        if (!resetHookRegistered) {
            resetHookRegistered = true;
            // A test reset starts the next test from whatever the settings store then holds.
            engine::registerResetHook([] {
                delete theCenter;
                theCenter = nullptr;
            });
        }
        theCenter = new DataCenter();
    }
    return theCenter;
}

// The closing save writes a fresh install's starting balances, so that a later start reads them
// back instead of granting them again.
DataCenter::DataCenter()
{
    _fillTables();
    _read();
    _save();
}

void DataCenter::addChips(int64_t amount)
{
    _addAndSave(user.chips, amount);
}

void DataCenter::addGems(int64_t amount)
{
    _addAndSave(user.gems, amount);
}

void DataCenter::addXp(int64_t amount)
{
    _addAndSave(user.xp, amount);
}

void DataCenter::addPuzzleWild(int amount)
{
    _addAndSave(user.puzzleWild, amount);
}

void DataCenter::addPuzzleMiddle(int amount)
{
    _addAndSave(user.puzzleMiddle, amount);
}

void DataCenter::_addAndSave(int64_t& balance, int64_t amount)
{
    balance = saturatingAdd(balance, amount);
    _save();
}

// A difference beyond the 64-bit range is refused like a short balance, so no payment can wrap around.
bool DataCenter::_subtractAndSave(int64_t& balance, int64_t amount)
{
    int64_t remaining = 0;
    // Spending the exact balance is allowed: 50 from 50 leaves 0, while 51 from 50 is refused.
    if (__builtin_sub_overflow(balance, amount, &remaining) || remaining < 0) {
        return false;
    }
    balance = remaining;
    _save();
    return true;
}

bool DataCenter::subChips(int64_t amount)
{
    return _subtractAndSave(user.chips, amount);
}

bool DataCenter::subGems(int64_t amount)
{
    return _subtractAndSave(user.gems, amount);
}

bool DataCenter::subPuzzleWild(int amount)
{
    return _subtractAndSave(user.puzzleWild, amount);
}

bool DataCenter::subPuzzleMiddle(int amount)
{
    return _subtractAndSave(user.puzzleMiddle, amount);
}

int DataCenter::getLevel() const
{
    // The map runs in ascending level order, so the first end above the experience wins. An end
    // already belongs to the next level: 79 is level 1, 80 is level 2.
    for (const auto& [level, levelEnd] : levelXp) {
        if (levelEnd > user.xp) {
            return level;
        }
    }
    return 0;
}

float DataCenter::getLevelProgress() const
{
    const int level = getLevel();
    if (level == 0) {
        // Past the last level: the level counts as done.
        return 1.0f;
    }
    // Level 1 has no entry before it and starts from 0. At 290 experience the level is 2 and the
    // result is (290 - 80) / (500 - 80) = 0.5.
    const float base = level == 1 ? 0.0f : static_cast<float>(levelXp.at(level - 1));
    const float end = static_cast<float>(levelXp.at(level));
    float progress = (static_cast<float>(user.xp) - base) / (end - base);
    if (progress > 1.0f) {
        progress = 1.0f;
    }
    if (progress < 0.0f) {
        progress = 0.0f;
    }
    return progress;
}

int DataCenter::getMaxBetIndex(int level) const
{
    struct Band {
        int highestLevel;
        int maxIndex;
    };
    // Must stay sorted by highestLevel, as the first match wins: level 5 passes the first two
    // bands and gets index 3. From level 27 on, the last bet is open.
    static const Band bands[] = {{1, 1}, {4, 2}, {11, 3}, {13, 4}, {17, 5}, {20, 6}, {22, 7}, {26, 8}};
    for (const Band& band : bands) {
        if (level <= band.highestLevel) {
            return band.maxIndex;
        }
    }
    return static_cast<int>(bets.size()) - 1;
}

int64_t DataCenter::getBet(int index) const
{
    return bets[static_cast<std::size_t>(index)];
}

void DataCenter::setExpBonus(int64_t totalBet)
{
    const auto found = expBonusByBet.find(totalBet);
    // A total bet missing from the table clears the bonus instead of keeping the previous one.
    expBonus = found != expBonusByBet.end() ? found->second : 0;
}

int64_t DataCenter::getDailyBonus(int level) const
{
    struct Band {
        int highestLevel;
        int64_t chips;
    };
    // Sorted for the same first-match search: level 8 gets 500 chips, and levels above 24 fall
    // through to 1600.
    static const Band bands[] = {{2, 300}, {7, 400}, {12, 500}, {15, 600}, {21, 800}, {24, 1200}};
    for (const Band& band : bands) {
        if (level <= band.highestLevel) {
            return band.chips;
        }
    }
    return 1600;
}

void DataCenter::setDaliyBonusTime(int64_t seconds)
{
    user.dailyBonusTime = seconds;
    _save();
}

void DataCenter::purchaseSuccess(const std::string& sku)
{
    engine::log("sku in dc:%s", sku.c_str());
    const auto listed = skuAmounts.find(sku);
    const bool isListed = listed != skuAmounts.end();
    const int64_t amount = isListed ? listed->second : 0;
    if (sku.find("cp") != std::string::npos) {
        addChips(amount);
    } else if (sku.find("bt") != std::string::npos) {
        addGems(amount);
    } else if (sku == kSpecialOfferSku) {
        // Two credits, each with its own save and host message.
        addGems(kSpecialOfferGems);
        addChips(kSpecialOfferChips);
    }
    // An unlisted id containing cp or bt still enters its branch with amount 0, so it saves
    // without crediting anything.
    if (!isListed && sku != kSpecialOfferSku) {
        engine::log(">>error: purchase credits nothing for sku:%s", sku.c_str());
    }
    // Told last, so that it can read the new balances, and told even when nothing was credited.
    if (purchaseObs != nullptr) {
        purchaseObs->purchaseSucc();
    }
}

bool DataCenter::creditsItem(const std::string& sku) const
{
    // Keep in step with the condition for the error line in purchaseSuccess, which is the exact
    // opposite.
    return skuAmounts.contains(sku) || sku == kSpecialOfferSku;
}
