/*
 * Checks the column of eggs beside the slot window: which values eggs may have, how they move on
 * each spin, and how a bonus in their row pays them out. A model fed with the same seed foresees
 * each new egg, and the real column is compared with it after every spin of the long run. A spin
 * is driven by updateBonus and a win by onBonus, which credits chips at once but reports to the
 * delegate a frame later. Tests therefore step frames between the two kinds of check. The
 * recording delegate stands in for the machine scene and keeps what it was told.
 */
#include "Egg.h"
#include "MiGame1.h"
#include "MiGameDelegate1.h"
#include "game/support/bonus_stage.h"
#include "utils/comp/CCBMFontEx.h"
#include "utils/comp/CCEggCoins.h"

#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;
using engine::Vec2;

// This list must stay above the three tables that follow, because they are built from it during
// start-up and objects in one file are initialised from top to bottom.
const std::vector<int> kCommon{900, 800, 700, 600, 500, 450, 400, 350, 300, 250, 200, 150, 100, 50};

// Puts the higher values of a level range in front of the common ones, so a table stays in falling
// order. The order matters, since a drawn number is used as an index into it.
std::vector<int> withCommon(std::vector<int> front)
{
    front.insert(front.end(), kCommon.begin(), kCommon.end());
    return front;
}

// Each table replaces the one before it and does not add to it: 4000 can be drawn at level 5 but
// no longer at level 10.
const std::vector<int> kCoinsFromLevel5 = withCommon({4000, 3500, 3000, 2500, 2000, 1800, 1600, 1500, 1400, 1200, 1000});
const std::vector<int> kCoinsFromLevel10 = withCommon({9000, 8000, 7500, 7000, 6000, 5000});
const std::vector<int> kCoinsFromLevel20 = withCommon({25000, 22500, 20000, 17500, 15000, 12500, 10000});

// An egg lands 0.525 s after a spin starts: 34 frames of 1/64 s.
constexpr int kLandingFrames = 34;

// Keeps each call as one list entry, so a test can tell a single sum from several payments, and no
// call from a call with zero.
class RecordingDelegate : public MiGameDelegate1 {
public:
    virtual ~RecordingDelegate() = default;

    void migameFreeSpin(int count) override { freeSpins.push_back(count); }
    void migameAddCoins(int64_t amount) override { coins.push_back(amount); }
    void migameWild(std::vector<SlotCell> cells) override { wilds.push_back(cells); }

    std::vector<int> freeSpins;
    std::vector<int64_t> coins;
    std::vector<std::vector<SlotCell>> wilds;
};

// Mirrors the fields of an egg that the comparison reads: where it came from on this spin, where
// it is now, and its value in coins.
struct ModelEgg {
    int from;
    int slot;
    int value;
};

// The column as the test foresees it from the seed: one chance draw per spin, and for a new egg a kind
// drawn over as many entries as there are values, then the value.
class ColumnModel {
public:
    ColumnModel(long seed, std::vector<int> levelValues) : replay(seed), values(std::move(levelValues)) {}

    // True when the spin made a new egg.
    bool spin()
    {
        // Removal comes before the move and looks at the previous slot. An egg with from 4 and
        // slot 5 goes now, while one with from 3 and slot 4 still moves on to slot 5.
        std::erase_if(eggs, [](const ModelEgg& egg) { return egg.from > 3; });
        for (ModelEgg& egg : eggs) {
            egg.from = egg.slot;
            ++egg.slot;
        }
        // A new egg appears when the draw from six numbers gives 1. Otherwise the spin uses up
        // just this one number, and the next spin's draws follow directly.
        if (replay.next(6) != 1) {
            return false;
        }
        const long kinds = static_cast<long>(values.size());
        // The kind's result is thrown away because the table of kinds holds nothing but coin eggs.
        // The number must still be drawn, or the value after it and each later spin would be out
        // of step with the column.
        replay.next(kinds);
        eggs.push_back({-1, 0, values[static_cast<std::size_t>(replay.next(kinds))]});
        return true;
    }

    testsupport::DrawReplay replay;
    std::vector<int> values;
    std::vector<ModelEgg> eggs;
};

class EggColumn : public testsupport::BonusStage {
protected:
    // The plain column made here has no delegate and suits the layout test. Tests that need a
    // certain level replace it through startAt.
    void SetUp() override
    {
        BonusStage::SetUp();
        column = MiGame1::create();
        below->addChild(column);
    }

    // A player of this experience, with a column that reports to the recorder on the stand-in machine scene.
    void startAt(const std::string& experience)
    {
        // Player data is set first, then the stage, then the column, so that the column is added
        // to the stage just built. The recorder is not emptied, and its lists run on if a test
        // starts more than once.
        startWith({{"chips", "100000"}, {"exp", experience}});
        stage();
        column = MiGame1::create();
        column->delegate = &recorder;
        below->addChild(column);
    }

    // A sprite's tag is 100 plus the slot of its egg, so the lookup gives null for a slot where no
    // egg is shown.
    CCEggCoins* eggSprite(int slot) const { return dynamic_cast<CCEggCoins*>(column->getChildByTag(100 + slot)); }

    void expectMatches(const ColumnModel& model) const
    {
        const std::vector<Egg>& eggs = column->getEggs();
        // The sizes must agree before the loop indexes the model. A failure here leaves this
        // helper only; the calling test goes on.
        ASSERT_EQ(eggs.size(), model.eggs.size());
        for (std::size_t i = 0; i < eggs.size(); ++i) {
            EXPECT_EQ(eggs[i].type, EGG_TYPE_COINS);
            EXPECT_EQ(eggs[i].from, model.eggs[i].from) << "egg " << i;
            EXPECT_EQ(eggs[i].slot, model.eggs[i].slot) << "egg " << i;
            EXPECT_EQ(eggs[i].value, model.eggs[i].value) << "egg " << i;
        }
    }

    MiGame1* column = nullptr;
    RecordingDelegate recorder;
};

TEST_F(EggColumn, FourPlatesBesideTheWindowRowsAndNoEggs)
{
    const std::vector<engine::Node*> plates = showing(column, "qv/gfx/fire_egg_bg.png");
    ASSERT_EQ(plates.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(plates[static_cast<std::size_t>(k)]->getPosition(), Vec2(70.5f, 504 - 110.0f * static_cast<float>(k)));
        EXPECT_FALSE(static_cast<engine::Sprite*>(plates[static_cast<std::size_t>(k)])->isEmpty());
    }
    // Slots 0 to 3 lie 5 above their plates, for example 509 over a plate at 504. Slot -1 is the
    // starting point above the window, and 4 and 5 have negative heights below it.
    const std::pair<int, Vec2> points[] = {{-1, {70.5f, 640}}, {0, {70.5f, 509}}, {1, {70.5f, 399}}, {2, {70.5f, 289}},
                                           {3, {70.5f, 179}},  {4, {70.5f, -64}}, {5, {70.5f, -256}}};
    for (const auto& [slot, point] : points) {
        EXPECT_EQ(column->slotPoint(slot), point) << "slot " << slot;
    }
    EXPECT_EQ(column->delegate, nullptr);
    EXPECT_TRUE(column->getEggs().empty());
    EXPECT_EQ(column->getChildrenCount(), 4u);
}

TEST_F(EggColumn, EggValuesFollowThePlayersLevel)
{
    struct Case {
        const char* experience;
        int level;
        std::vector<int> coins;
        std::vector<int> freeSpins;
    };
    // Pairs such as 4999 and 5000 sit on either side of a level change. The coin table changes at
    // levels 5, 10 and 20, but the free spin table changes at level 10 alone.
    const Case cases[] = {
        {"0", 1, kCommon, {10, 7}},
        {"999", 3, kCommon, {10, 7}},
        {"4999", 4, kCommon, {10, 7}},
        {"5000", 5, kCoinsFromLevel5, {10, 7}},
        {"69999", 9, kCoinsFromLevel5, {10, 7}},
        {"70000", 10, kCoinsFromLevel10, {25, 20, 15, 12, 10, 7}},
        {"319999", 19, kCoinsFromLevel10, {25, 20, 15, 12, 10, 7}},
        {"320000", 20, kCoinsFromLevel20, {25, 20, 15, 12, 10, 7}},
        {"139999999", 200, kCoinsFromLevel20, {25, 20, 15, 12, 10, 7}},
        // Beyond the last level the player data reports level 0, which the tables read as the lowest.
        {"9999999999", 0, kCommon, {10, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        startWith({{"chips", "100000"}, {"exp", c.experience}});
        ASSERT_EQ(DataCenter::sharedCenter()->getLevel(), c.level);
        EXPECT_EQ(Egg::allowedValues(EGG_TYPE_COINS), c.coins);
        EXPECT_EQ(Egg::allowedValues(EGG_TYPE_FREE_SPINS), c.freeSpins);
        EXPECT_EQ(Egg::allowedValues(EGG_TYPE_NONE), std::vector<int>{0});
        // There is one kind entry per coin value, 14 at the lowest levels. This is why the model
        // draws the kind over the number of values.
        EXPECT_EQ(Egg::allTypes(), std::vector<EGG_TYPE>(c.coins.size(), EGG_TYPE_COINS)) << "coin eggs only";
    }
    EXPECT_EQ(kCommon.size(), 14u);
    EXPECT_EQ(kCoinsFromLevel5.size(), 25u);
    EXPECT_EQ(kCoinsFromLevel10.size(), 20u);
    EXPECT_EQ(kCoinsFromLevel20.size(), 21u);

    EXPECT_EQ(Egg(EGG_TYPE_COINS, 250).texture(), "img_egg_250.png");
    EXPECT_EQ(Egg(EGG_TYPE_FREE_SPINS, 7).texture(), "img_egg_fs7.png");
    EXPECT_EQ(Egg(EGG_TYPE_NONE, 0).texture(), "img_egg_unkown.png");
    const Egg fresh(EGG_TYPE_COINS, 50);
    // A new egg comes from slot -1 and belongs to slot 0, the same start the model gives its eggs.
    EXPECT_EQ(fresh.from, -1);
    EXPECT_EQ(fresh.slot, 0);
}

// Forty spins against the model: every egg drops in, moves one slot per spin, falls out below and leaves.
TEST_F(EggColumn, EggsDropInMoveDownASlotPerSpinAndFallOut)
{
    struct Case {
        const char* experience;
        const std::vector<int>* values;
        long seed;
    };
    // The two rows take the lowest and the highest table, whose lengths of 14 and 21 make the
    // draws for kind and value use different ranges.
    for (const Case& c : {Case{"999", &kCommon, 17}, Case{"320000", &kCoinsFromLevel20, 18}}) {
        SCOPED_TRACE(c.experience);
        startAt(c.experience);
        const int64_t chipsBefore = chips();
        ColumnModel model(c.seed, *c.values);
        int newEggs = 0;
        int quietSpins = 0;
        for (int spin = 0; spin < 40; ++spin) {
            const std::vector<ModelEgg> before = model.eggs;
            // Model and column take turns drawing, so the model's numbers have to come from a
            // sequence of its own that leaves the column's untouched.
            const bool made = model.spin();
            // Sounds are cleared per spin, so the landing sounds counted below belong to this
            // spin's eggs alone.
            clearEffects();
            column->updateBonus();
            expectMatches(model);
            newEggs += made ? 1 : 0;
            if (!made && !before.empty()) {
                ++quietSpins;
            }
            // Each egg starts where it was and lands on its slot; those below the screen go.
            for (const ModelEgg& egg : model.eggs) {
                // An egg on its way from slot 4 to 5 must have a sprite here too, although the one
                // it had at slot 4 was gone by the end of the previous spin.
                CCEggCoins* sprite = eggSprite(egg.slot);
                ASSERT_NE(sprite, nullptr) << "slot " << egg.slot;
                // No frame has run since the spin, so the sprite still stands where the egg came
                // from.
                EXPECT_EQ(sprite->getPosition(), column->slotPoint(egg.from));
                EXPECT_EQ(sprite->getValue(), egg.value);
                EXPECT_EQ(find<CCBMFontEx>(sprite)->getCurrent(), egg.value);
                EXPECT_EQ(find<CCBMFontEx>(sprite)->getPosition(), Vec2(48, 26));
            }
            // A fall of 0.525 seconds is 33.6 frames and so ends on the 34th. After 33 frames
            // there must be no sound, and the next frame brings all landings together.
            headless::step(kLandingFrames - 1);
            EXPECT_TRUE(effectsPlayed().empty());
            headless::step();
            std::size_t visible = 0;
            for (const ModelEgg& egg : model.eggs) {
                if (egg.slot <= 3) {
                    ++visible;
                    ASSERT_NE(eggSprite(egg.slot), nullptr);
                    EXPECT_EQ(eggSprite(egg.slot)->getPosition(), column->slotPoint(egg.slot));
                } else {
                    EXPECT_EQ(eggSprite(egg.slot), nullptr) << "fallen out below";
                }
            }
            // One drop sound is expected for each egg that stops beside a row; eggs falling past
            // the bottom are silent.
            EXPECT_EQ(effectsPlayed(), std::vector<std::string>(visible, "qv/sfx/ci_drop"));
            EXPECT_EQ(findAll<CCEggCoins>(column).size(), visible);
            headless::step(150);
        }
        // Guards the choice of seeds: each run must contain at least four new eggs, and at least
        // four spins that merely move old ones.
        EXPECT_GT(newEggs, 3);
        EXPECT_GT(quietSpins, 3);
        EXPECT_EQ(chips(), chipsBefore);
        EXPECT_EQ(saves(), 0u) << "moving eggs pays nothing";
        EXPECT_EQ(gameLogLines(), std::vector<std::string>());
    }
}

TEST_F(EggColumn, AnEggLeavesOnTheSixthSpinAfterItCame)
{
    startAt("0");
    // The search repeats the column's draws: a hit on the first chance, two numbers skipped for
    // kind and value, then six misses. Those misses cover the six spins that follow, so no second
    // egg disturbs the count.
    const long seed = testsupport::findSeed([] {
        if (lrand48() % 6 != 1) {
            return false;
        }
        lrand48();
        lrand48();
        for (int spin = 0; spin < 6; ++spin) {
            if (lrand48() % 6 == 1) {
                return false;
            }
        }
        return true;
    });
    // The search itself used up random numbers, so the generator is set back to the found seed
    // right before the first spin.
    srand48(seed);
    const std::vector<std::pair<int, int>> fromAndSlot = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
    for (const auto& [from, slot] : fromAndSlot) {
        column->updateBonus();
        ASSERT_EQ(column->getEggs().size(), 1u);
        EXPECT_EQ(column->getEggs().front().from, from);
        EXPECT_EQ(column->getEggs().front().slot, slot);
        headless::step(64);
    }
    // The seventh update is the sixth after the egg came. The egg stood at slot 5 with from 4, so
    // it is now dropped.
    column->updateBonus();
    EXPECT_TRUE(column->getEggs().empty());
}

TEST_F(EggColumn, ABonusBreaksTheEggBesideItsRowAndCreditsItOnce)
{
    startAt("999");
    const long seed = testsupport::findSeed([] { return lrand48() % 6 == 1; });
    ColumnModel model(seed, kCommon);
    model.spin();
    column->updateBonus();
    const int value = model.eggs.front().value;
    CCEggCoins* sprite = eggSprite(0);
    ASSERT_NE(sprite, nullptr);
    // The column lets go of the sprite when its fade ends, and the test still asks for its parent
    // after that.
    engine::Retained<CCEggCoins> kept(sprite);
    const int64_t chipsBefore = chips();
    clearEffects();

    // Made on this spin and broken on it too; the second cell of the row finds no egg.
    column->onBonus({SlotCell(0, 1), SlotCell(0, 3), SlotCell(2, 4)});
    // Only the row of a cell counts. The first cell breaks the egg in row 0, the second finds that
    // row empty, and row 2 never had one, so the value is paid once.
    EXPECT_EQ(chips(), chipsBefore + value);
    EXPECT_EQ(saves(), 1u);
    EXPECT_EQ(column->getCoins(), value);
    EXPECT_TRUE(column->getEggs().empty());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"qv/sfx/coins_get2"});
    EXPECT_EQ(gameLogLines(), (std::vector<std::string>{"++++on bonus++++", "bonus cell, row:0, col:1",
                                                        "bonus:img_egg_" + std::to_string(value) + ".png",
                                                        "bonus cell, row:0, col:3", "bonus cell, row:2, col:4"}));
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_TRUE(recorder.coins.empty()) << "the scene hears of it in the next frame";
    headless::step();
    EXPECT_EQ(recorder.coins, std::vector<int64_t>{value});

    // Ten frames have run in total, and the effect lasts 0.3 seconds or 19.2 frames. The scale is
    // then 1 + 2 * 10 / 19.2, about 2.04, and the opacity about 122.
    headless::step(9);
    EXPECT_NEAR(sprite->getScale(), 1.0f + 2.0f * 10.0f / 19.2f, 1e-3f) << "grows to 3 over 0.3 s";
    EXPECT_NEAR(sprite->getOpacity(), 255 - 255 * 10 / 19.2, 1) << "and fades out";
    // This makes 19 frames, just short of the end, so the sprite is still attached; the 20th frame
    // removes it and plays the second sound.
    headless::step(9);
    EXPECT_EQ(sprite->getParent(), column);
    headless::step();
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"qv/sfx/coins_get2", "qv/sfx/egg_dimiss"}));

    // Settled once: a repeated delivery or the same bonus again pays and tells nothing more.
    column->_bonusCoins(0.0f);
    column->onBonus({SlotCell(0, 1)});
    headless::step(60);
    EXPECT_EQ(chips(), chipsBefore + value);
    EXPECT_EQ(saves(), 2u) << "the empty bonus still saves";
    EXPECT_EQ(recorder.coins, std::vector<int64_t>{value});
    EXPECT_TRUE(recorder.freeSpins.empty());
    EXPECT_TRUE(recorder.wilds.empty());
}

TEST_F(EggColumn, EveryEggBesideABonusRowPaysInOneSum)
{
    startAt("70000");
    ColumnModel model(29, kCoinsFromLevel10);
    // Spins until two eggs stand beside rows, with 60 spins as the limit so that an unlucky seed
    // ends in a failed check and not in an endless loop.
    for (int spin = 0; spin < 60 && std::count_if(model.eggs.begin(), model.eggs.end(),
                                                     [](const ModelEgg& egg) { return egg.slot <= 3; }) < 2;
         ++spin) {
        model.spin();
        column->updateBonus();
        headless::step(64);
    }
    expectMatches(model);
    std::vector<SlotCell> cells;
    int64_t sum = 0;
    for (const ModelEgg& egg : model.eggs) {
        // Eggs at slot 4 or 5 are left out of the sum, because no row lies beside them.
        if (egg.slot <= 3) {
            cells.emplace_back(egg.slot, 0);
            sum += egg.value;
        }
    }
    ASSERT_GE(cells.size(), 2u);
    const int64_t chipsBefore = chips();
    column->onBonus(cells);
    EXPECT_EQ(chips(), chipsBefore + sum);
    EXPECT_EQ(saves(), 1u);
    headless::step();
    // However many eggs break, the delegate hears one total, and the chips are saved once.
    EXPECT_EQ(recorder.coins, std::vector<int64_t>{sum});
    for (const SlotCell& cell : cells) {
        EXPECT_EQ(std::count_if(column->getEggs().begin(), column->getEggs().end(),
                                [&cell](const Egg& egg) { return egg.slot == cell.row; }),
                  0);
    }
}

TEST_F(EggColumn, BonusRowsWithoutEggsCreditNothingButStillSave)
{
    startAt("0");
    const int64_t chipsBefore = chips();
    column->onBonus({SlotCell(1, 0), SlotCell(3, 2)});
    EXPECT_EQ(chips(), chipsBefore);
    EXPECT_EQ(saves(), 1u);
    EXPECT_TRUE(effectsPlayed().empty());
    // With nothing won, no delivery to the delegate may be waiting, which the ten frames after
    // this confirm.
    EXPECT_TRUE(headless::scheduledKeys(column).empty());
    headless::step(10);
    EXPECT_TRUE(recorder.coins.empty());
}

TEST_F(EggColumn, WithoutADelegateTheEggStillPays)
{
    startAt("0");
    // Cleared after startAt, which sets the recorder each time.
    column->delegate = nullptr;
    srand48(testsupport::findSeed([] { return lrand48() % 6 == 1; }));
    column->updateBonus();
    const int value = column->getEggs().front().value;
    const int64_t chipsBefore = chips();
    clearEffects();
    column->onBonus({SlotCell(0, 0)});
    EXPECT_EQ(chips(), chipsBefore + value);
    // Without a delegate the chips are credited as usual, but the coin sound and the delayed
    // report both stay out.
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(headless::scheduledKeys(column).empty());
}

TEST_F(EggColumn, AnEggWithoutItsSpriteIsReportedAndStillPays)
{
    startAt("0");
    srand48(testsupport::findSeed([] { return lrand48() % 6 == 1; }));
    column->updateBonus();
    const int value = column->getEggs().front().value;
    // Tag 100 is the sprite of slot 0. The egg's own record stays in the column, and the payment
    // is worked out from that record and not from the sprite.
    column->removeChildByTag(100);
    headless::step();
    const int64_t chipsBefore = chips();
    column->onBonus({SlotCell(0, 0)});
    EXPECT_EQ(chips(), chipsBefore + value);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("bonus sprite is null") != std::string::npos; }),
              1);
    headless::step();
    EXPECT_EQ(recorder.coins, std::vector<int64_t>{value});
}

TEST_F(EggColumn, TheDelegatesOtherCallsPassTheColumnsFreeSpinsAndWildCells)
{
    startAt("0");
    // An empty bonus leaves the column with no free spins and no wild cells. The two delivery
    // steps are then called by hand and pass these on as they are, a zero and an empty list,
    // without holding the call back.
    column->onBonus({});
    column->_bonusFS(0.0f);
    column->_bonusWild(0.0f);
    EXPECT_EQ(recorder.freeSpins, std::vector<int>{0});
    ASSERT_EQ(recorder.wilds.size(), 1u);
    EXPECT_TRUE(recorder.wilds.front().empty());
}

}  // namespace
