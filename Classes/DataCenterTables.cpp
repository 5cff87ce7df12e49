// The rule tables of DataCenter: store credits, the 1000-level experience table, bets and experience values.
#include "DataCenter.h"

#include "PackageId.h"

namespace {

struct SkuCredit {
    const char* code;
    int64_t amount;
};

const SkuCredit kSkuCredits[] = {
    {"cp001", 3300},  {"cp002", 6000}, {"cp003", 14000}, {"cp004", 45000}, {"cp005", 125000}, {"cp006", 400000},
    {"bt001", 20},    {"bt002", 55},   {"bt003", 110},   {"bt004", 325},   {"bt005", 700},    {"bt006", 1500},
};

// A run of levels whose end values grow by a fixed step from the end of the level before the run.
struct LevelRun {
    int lastLevel;
    int64_t step;
};

const int64_t kFirstLevelEnds[] = {80, 500, 1000, 5000, 10000};

const LevelRun kLevelRuns[] = {
    {7, 10000},     // 20000, 30000
    {9, 20000},     // 50000, 70000
    {10, 30000},    // 100000
    {16, 20000},    // 120000 to 220000
    {18, 30000},    // 250000, 280000
    {21, 40000},    // 320000 to 400000
    {33, 50000},    // 450000 to 1000000
    {43, 100000},   // 1100000 to 2000000
    {53, 200000},   // 2200000 to 4000000
    {56, 300000},   // 4300000 to 4900000
    {57, 200000},   // 5100000
    {65, 300000},   // 5400000 to 7500000
    {70, 500000},   // 8000000 to 10000000
    {200, 1000000}, // 11000000 to 140000000
    {999, 2000000}, // 142000000 to 1738000000
};

const int64_t kLastLevelEnd = 9999999999LL;
const int kLastLevel = 1000;

const int64_t kBets[] = {50, 200, 300, 400, 500, 800, 1000, 1500, 2000, 3000, 5000, 10000};
const int64_t kExpBonusOfBet[] = {5, 30, 60, 100, 150, 400, 1000, 3000, 6000, 12000, 25000, 100000};

}  // namespace

void DataCenter::_fillTables()
{
    for (const SkuCredit& credit : kSkuCredits) {
        skuAmounts[storeItemId(credit.code)] = credit.amount;
    }

    int level = 0;
    for (const int64_t levelEnd : kFirstLevelEnds) {
        levelXp[++level] = levelEnd;
    }
    for (const LevelRun& run : kLevelRuns) {
        while (level < run.lastLevel) {
            const int64_t previousEnd = levelXp[level];
            levelXp[++level] = previousEnd + run.step;
        }
    }
    levelXp[kLastLevel] = kLastLevelEnd;

    bets.assign(std::begin(kBets), std::end(kBets));
    for (std::size_t i = 0; i < bets.size(); ++i) {
        expBonusByBet[bets[i]] = kExpBonusOfBet[i];
    }
}
