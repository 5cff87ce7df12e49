/*
 * Pins the rules that turn experience into a level, and a level into bets and timed bonuses.
 * Experience is either loaded from a prepared store or added step by step, while the bet and bonus
 * lookups take the level as an argument and so need no particular player. The tables list values
 * on both sides of a threshold, so a limit that shifts by one shows up.
 */
#include "DataCenter.h"
#include "game/support/game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class PlayerRules : public testsupport::GameTest {
protected:
    // The chips key has to be there: without it the start counts as a fresh install and the given
    // experience is replaced by 0.
    DataCenter* withXp(int64_t xp) { return startWith({{"chips", "1"}, {"exp", std::to_string(xp)}}); }
};

TEST_F(PlayerRules, LevelAndProgressFollowTheLevelTable)
{
    struct Case {
        int64_t xp;
        int level;
        float progress;
    };
    // Progress is the share of the current level already covered. Level 2 runs from 80 to 500, so
    // 499 gives (499 - 80) / (500 - 80) = 419/420. From 9999999999 on, the level is 0 and the
    // progress full; negative experience counts as the start of level 1.
    const Case cases[] = {
        {0, 1, 0.0f},
        {79, 1, 0.9875f},
        {80, 2, 0.0f},
        {499, 2, 419.0f / 420.0f},
        {500, 3, 0.0f},
        {288000000, 275, 0.0f},
        {289000000, 275, 0.5f},
        {290000000, 276, 0.0f},
        {1738000000, 1000, 0.0f},
        {9999999999LL, 0, 1.0f},
        {INT64_MAX, 0, 1.0f},
        {-5, 1, 0.0f},
    };
    for (const Case& c : cases) {
        DataCenter* data = withXp(c.xp);
        EXPECT_EQ(data->getLevel(), c.level) << c.xp;
        EXPECT_FLOAT_EQ(data->getLevelProgress(), c.progress) << c.xp;
    }
}

TEST_F(PlayerRules, EveryRunOfTheLevelTableEndsWhereItShould)
{
    // The last experience of a level and the first of the next, at the joints between the table's runs.
    struct Joint {
        int level;
        // The end is exclusive: 79 is still level 1 and 80 is already level 2. Past the end of
        // level 1000 the level becomes 0, not 1001.
        int64_t levelEnd;
    };
    const Joint joints[] = {
        {1, 80},          {5, 10000},       {6, 20000},       {7, 30000},       {9, 70000},
        {10, 100000},     {11, 120000},     {16, 220000},     {17, 250000},     {18, 280000},
        {21, 400000},     {22, 450000},     {33, 1000000},    {34, 1100000},    {43, 2000000},
        {44, 2200000},    {53, 4000000},    {56, 4900000},    {57, 5100000},    {58, 5400000},
        {65, 7500000},    {66, 8000000},    {70, 10000000},   {71, 11000000},   {200, 140000000},
        {201, 142000000}, {999, 1738000000}, {1000, 9999999999LL},
    };
    for (const Joint& joint : joints) {
        EXPECT_EQ(withXp(joint.levelEnd - 1)->getLevel(), joint.level) << joint.levelEnd;
        EXPECT_EQ(withXp(joint.levelEnd)->getLevel(), joint.level == 1000 ? 0 : joint.level + 1)
            << joint.levelEnd;
    }
}

TEST_F(PlayerRules, LevelNeverDropsAsExperienceGrows)
{
    DataCenter* data = DataCenter::sharedCenter();
    int previous = data->getLevel();
    // Level 0 marks the end of the table and ends the loop. The step grows by half each round (7,
    // 10, 15, 22), so small levels are sampled closely and the end is still reached in a few dozen
    // rounds.
    for (int64_t step = 7; data->getLevel() != 0; step = step * 3 / 2) {
        data->addXp(step);
        const int level = data->getLevel();
        if (level != 0) {
            EXPECT_GE(level, previous) << data->getXp();
            const float progress = data->getLevelProgress();
            EXPECT_GE(progress, 0.0f);
            EXPECT_LE(progress, 1.0f);
        }
        previous = level;
    }
    EXPECT_GE(data->getXp(), 9999999999LL);
}

TEST_F(PlayerRules, BetsOpenByLevel)
{
    struct Case {
        int level;
        int maxIndex;
        int64_t maxBet;
    };
    // The highest index jumps from 8 at level 26 to 11 at level 27, so the bets 3000, 5000 and
    // 10000 open together. Level 0 is answered like level 1.
    const Case cases[] = {
        {0, 1, 200},     {1, 1, 200},     {2, 2, 300},     {4, 2, 300},    {5, 3, 400},
        {11, 3, 400},    {12, 4, 500},    {13, 4, 500},    {14, 5, 800},   {17, 5, 800},
        {18, 6, 1000},   {20, 6, 1000},   {21, 7, 1500},   {22, 7, 1500},  {23, 8, 2000},
        {26, 8, 2000},   {27, 11, 10000}, {1000, 11, 10000},
    };
    DataCenter* data = DataCenter::sharedCenter();
    for (const Case& c : cases) {
        EXPECT_EQ(data->getMaxBetIndex(c.level), c.maxIndex) << c.level;
        EXPECT_EQ(data->getBet(data->getMaxBetIndex(c.level)), c.maxBet) << c.level;
    }
}

TEST_F(PlayerRules, BetsAndTheirExperienceSymbolValues)
{
    const int64_t bets[] = {50, 200, 300, 400, 500, 800, 1000, 1500, 2000, 3000, 5000, 10000};
    const int64_t experience[] = {5, 30, 60, 100, 150, 400, 1000, 3000, 6000, 12000, 25000, 100000};
    DataCenter* data = DataCenter::sharedCenter();
    EXPECT_EQ(data->getExpBonus(), 0);
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(data->getBet(index), bets[index]) << index;
        // The setter takes a bet, and the getter returns the experience value that belongs to it:
        // a bet of 200 reads back as 30.
        data->setExpBonus(data->getBet(index));
        EXPECT_EQ(data->getExpBonus(), experience[index]) << index;
    }
    // 250 is not one of the bets. The loop left the bonus at 100000, so reading 0 shows that an
    // unknown bet resets it.
    data->setExpBonus(250);
    EXPECT_EQ(data->getExpBonus(), 0);
}

TEST_F(PlayerRules, TimedBonusByLevel)
{
    struct Case {
        int level;
        int64_t chips;
    };
    // Neighbouring rows mark the steps: level 7 still gets 400 chips and level 8 gets 500. From
    // level 25 on the amount stays at 1600, as checked up to level 1000.
    const Case cases[] = {
        {0, 300},   {2, 300},   {3, 400},    {7, 400},    {8, 500},    {12, 500},   {13, 600},
        {15, 600},  {16, 800},  {21, 800},   {22, 1200},  {24, 1200},  {25, 1600},  {1000, 1600},
    };
    DataCenter* data = DataCenter::sharedCenter();
    for (const Case& c : cases) {
        EXPECT_EQ(data->getDailyBonus(c.level), c.chips) << c.level;
    }
}

TEST_F(PlayerRules, StartsWithoutBoosterOrObserver)
{
    DataCenter* data = DataCenter::sharedCenter();
    EXPECT_EQ(data->boostMultiplier, 1);
    EXPECT_EQ(data->purchaseObs, nullptr);
}

}  // namespace
