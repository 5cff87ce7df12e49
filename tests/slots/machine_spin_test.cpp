/*
 * Drives single spins on each view type in AllViews and checks what they charge, what they pay and
 * when they count as over. A spin is charged inside spin(); its win and experience symbols are
 * credited later, either by the presentation that ends in onWin or, if that never comes, when the
 * spin is settled or its layer goes. The tests rely on that gap: they replace the result after
 * spin() returns, change the multiplier or remove the layer, and compare balances read on either
 * side of the credit.
 */
#include "machine_test_support.h"

#include "engine/director.h"

#include <algorithm>

namespace {

using namespace view_test;

// An upper limit for waiting, not an expected duration: stepUntil gives up after this many frames,
// and the assertion around it fails.
constexpr int kRestFrames = 60 * 6;

// True only when each reel has a running action; a single idle reel is enough for false.
template <class V>
bool reelsTurning(slots::SlotMachine<V>* machine)
{
    for (auto* reel : machine->reels) {
        if (engine::headless::runningActionCount(reel) == 0) {
            return false;
        }
    }
    return true;
}

template <class V>
class MachineSpin : public MachineStage {};
TYPED_TEST_SUITE(MachineSpin, AllViews, ViewName);

TYPED_TEST(MachineSpin, ASecondSpinInTheSameFrameIsBusyAndChargesNothing)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    // Read after the first spin was charged, and the log is cleared as well, so that a charge or a
    // log line found below can only come from the two refused spins.
    const Balances charged = balances();
    this->log.lines.clear();
    EXPECT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinBusy);
    EXPECT_EQ(machine->spin(10, slots::kFireSpin), slots::kSpinBusy);
    EXPECT_EQ(balances().chips, charged.chips);
    EXPECT_EQ(balances().xp, charged.xp);
    EXPECT_EQ(this->log.startingWith(">>>in spinning").size(), 2u);
}

TYPED_TEST(MachineSpin, ASpinLogsItsWindowThenItsCountersInOrder)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    this->log.lines.clear();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    const auto header = std::find(this->log.lines.begin(), this->log.lines.end(), "*********slot display***********");
    // Checked with an assertion that stops the test, since header is used for iterator arithmetic
    // below.
    ASSERT_NE(header, this->log.lines.end());
    const auto& result = machine->result;
    const std::vector<std::string> counters = {
        "exp:" + std::to_string(result.exp),         "bonus:" + std::to_string(result.bonus),
        "scatter:" + std::to_string(result.scatter), "puzzle:" + std::to_string(result.puzzle),
        "diamond:" + std::to_string(result.diamond), "chest:" + std::to_string(result.chest),
        "fst:" + std::to_string(result.fst)};
    // The header and the four lines after it take offsets 0 to 4, the seven counters 5 to 11.
    // Without twelve lines from the header on, header + 12 would run past the end of the log.
    ASSERT_GE(this->log.lines.end() - header, 12);
    EXPECT_EQ(std::vector<std::string>(header + 5, header + 12), counters);
}

TYPED_TEST(MachineSpin, ChipsShortChangeNothingAndLeaveTheReelsAlone)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    // A bet of 10 costs 500 chips, so 499 is one short. The 3 gems would not pay for the booster
    // of 5 either, yet the multiplier stays 5: a spin refused for its chips must not reset the
    // booster.
    setBalances(499, 3, 5);
    const Balances before = balances();
    EXPECT_EQ(machine->spin(10, slots::kAutoSpin), slots::kSpinChipsShort);
    EXPECT_EQ(machine->spinning, 0);
    EXPECT_EQ(balances().chips, before.chips);
    EXPECT_EQ(balances().gems, before.gems);
    EXPECT_EQ(balances().xp, before.xp);
    EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, 5);
    for (auto* reel : machine->reels) {
        EXPECT_EQ(engine::headless::runningActionCount(reel), 0u);
    }
}

TYPED_TEST(MachineSpin, GemsShortForTheBoosterStartTheSpinWithoutIt)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    // The chips cover the 500 of the bet but the gems do not cover the booster. The spin goes
    // ahead at multiplier 1, keeps all 3 gems, and sets the shared multiplier back to 1 as well.
    setBalances(1000, 3, 5);
    EXPECT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStartedWithoutBooster);
    EXPECT_EQ(balances().chips, 500);
    EXPECT_EQ(balances().gems, 3);
    EXPECT_EQ(DataCenter::sharedCenter()->boostMultiplier, 1);
    EXPECT_EQ(machine->chargedMultiplier, 1);
    EXPECT_TRUE(reelsTurning(machine));
}

TYPED_TEST(MachineSpin, AFreeSpinPaysOnlyItsBoosterInGems)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    // The booster of 2 costs 2 gems, 10 - 2 = 8, while the chips stay whole. Experience still
    // grows by the bet, here 7.
    setBalances(1000, 10, 2);
    const Balances before = balances();
    EXPECT_EQ(machine->spin(7, slots::kFreeSpin), slots::kSpinStarted);
    EXPECT_EQ(balances().chips, 1000);
    EXPECT_EQ(balances().gems, 8);
    EXPECT_EQ(balances().xp - before.xp, 7);
    EXPECT_TRUE(reelsTurning(machine));
}

TYPED_TEST(MachineSpin, AFireSpinIsFreeOnMachinesOneAndTwoAndNothingOnTheOthers)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    // Nothing to pay with and a booster of 3 chosen: a fire spin still returns kSpinStarted, not
    // kSpinStartedWithoutBooster, as it asks for no gems. Views without a fire spin return the
    // same value but leave spinning at 0 and schedule nothing, so the return value alone does not
    // tell whether reels turn.
    setBalances(0, 0, 3);
    const Balances before = balances();
    EXPECT_EQ(machine->spin(10, slots::kFireSpin), slots::kSpinStarted);
    EXPECT_EQ(balances().chips, 0);
    EXPECT_EQ(balances().gems, 0);
    EXPECT_EQ(balances().xp, before.xp);
    EXPECT_EQ(machine->spinning, V::hasFireSpin ? 1 : 0);
    EXPECT_EQ(engine::headless::scheduledKeys(machine).size(), V::hasFireSpin ? 1u : 0u);
    // Unlike the fire spin, the free spin does ask for the booster's gems, finds none and starts
    // without it.
    if constexpr (!V::hasFireSpin) {
        // The layer can spin again at once.
        EXPECT_EQ(machine->spin(10, slots::kFreeSpin), slots::kSpinStartedWithoutBooster);
    }
}

TYPED_TEST(MachineSpin, TheWinIsPaidAtTheMultiplierTheSpinWasChargedFor)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    // Charged at multiplier 2, the win of 300 pays 600. Reading the multiplier at payment time
    // would give 300 * 5 = 1500.
    setBalances(1000, 10, 2);
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectResult(machine, quietWindow());
    machine->result.totalWin = 300;
    engine::headless::step(60);
    // Changed while the reels turn: applies from the next spin.
    DataCenter::sharedCenter()->boostMultiplier = 5;
    const Balances before = balances();
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, kRestFrames));
    EXPECT_EQ(balances().chips - before.chips, 600);
    EXPECT_EQ(this->observer.named("onWin")[0].value, 600);
    EXPECT_EQ(balances().gems, 8);
}

TYPED_TEST(MachineSpin, ALayerGoneBeforeThePresentationCreditsItsSpinAtOnce)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    setBalances(1000, 10, 2);
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    slot_test::Rows rows = quietWindow();
    rows[1][3] = V::expId;
    injectResult(machine, rows);
    machine->result.totalWin = 300;
    machine->result.exp = 1;
    engine::headless::step(120);
    // Lowered after the charge, so a credit that used the current multiplier would pay 300 instead
    // of 600. The experience symbol pays its plain bonus, not multiplied by 2.
    DataCenter::sharedCenter()->boostMultiplier = 1;
    const Balances before = balances();
    machine->removeFromParent();
    engine::headless::step();

    EXPECT_EQ(balances().chips - before.chips, 600);
    EXPECT_EQ(balances().xp - before.xp, DataCenter::sharedCenter()->getExpBonus());
    EXPECT_TRUE(this->observer.calls.empty());
    EXPECT_EQ(this->log.startingWith(">> spin credited without its presentation: 600 chips").size(), 1u);
}

// Settled ahead of the layer's going, the spin is paid once: its presentation is called off, and the going
// pays nothing more.
TYPED_TEST(MachineSpin, ASpinSettledBeforeTheLayerGoesIsPaidOnce)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    setBalances(1000, 10, 1);
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    slot_test::Rows rows = quietWindow();
    rows[1][3] = V::expId;
    injectResult(machine, rows);
    machine->result.totalWin = 300;
    machine->result.exp = 1;
    engine::headless::step(30);
    const Balances before = balances();
    // The credit is there as soon as the call returns, with no frame stepped in between.
    machine->settleUnpresentedSpin();
    EXPECT_EQ(balances().chips - before.chips, 300);
    EXPECT_EQ(balances().xp - before.xp, DataCenter::sharedCenter()->getExpBonus());

    // Settling again must pay nothing. The frames that follow are enough for a whole presentation
    // to run, which shows that it was called off and not merely delayed; only then does the layer
    // go, as a third chance to pay twice.
    machine->settleUnpresentedSpin();
    engine::headless::step(kRestFrames);
    EXPECT_TRUE(this->observer.calls.empty()) << "no presentation follows";
    machine->removeFromParent();
    engine::headless::step();
    EXPECT_EQ(balances().chips - before.chips, 300);
    EXPECT_EQ(balances().xp - before.xp, DataCenter::sharedCenter()->getExpBonus());
    EXPECT_EQ(this->log.startingWith(">> spin credited without its presentation").size(), 1u);
}

TYPED_TEST(MachineSpin, QuittingTheAppMidSpinCreditsTheSpin)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kAutoSpin), slots::kSpinStarted);
    injectResult(machine, quietWindow());
    machine->result.totalWin = 40;
    engine::headless::step(30);
    const Balances before = balances();
    // The test does not remove the layer itself, so the credit has to come from the director's
    // ending, which is given two frames to take effect.
    engine::Director::getInstance()->end();
    engine::headless::step(2);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(balances().chips - before.chips, 40);
    EXPECT_TRUE(this->observer.calls.empty());
}

TYPED_TEST(MachineSpin, APresentedSpinIsNotCreditedAgainWhenTheLayerGoes)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectResult(machine, quietWindow());
    machine->result.totalWin = 40;
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, kRestFrames));
    // By onWin the 40 chips have been paid, so this already includes them and the removal must add
    // nothing. The spin-over call still pending at this point goes with the layer.
    const Balances before = balances();
    machine->removeFromParent();
    engine::headless::step();
    EXPECT_EQ(balances().chips, before.chips);
    EXPECT_EQ(this->observer.named("onSpinOver").size(), 0u);
}

TYPED_TEST(MachineSpin, ASpinAcceptedBeforeTheSpinOverCallCancelsIt)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectResult(machine, quietWindow());
    machine->result.totalWin = 40;
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, kRestFrames));
    // This falls between onWin and onSpinOver, when a new spin is already accepted. It clears the
    // pop-ups and lines of the old one and drops its pending call.
    EXPECT_EQ(machine->spin(10, slots::kAutoSpin), slots::kSpinStarted);
    EXPECT_EQ(machine->animateLayer->getChildrenCount(), 0u);
    // No result is injected for the second spin, so it keeps the window it drew, whose features
    // may lengthen the presentation; hence twice the usual limit.
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onAutoSpinOver").empty(); },
                                            kRestFrames * 2));
    EXPECT_TRUE(this->observer.named("onSpinOver").empty());
}

// A bonus game pushed over the machine scene holds the presentation's pending steps; they go on, with
// the time they had left, when it pops.
TYPED_TEST(MachineSpin, APushedSceneHoldsTheWinLinesAndTheSpinOverUntilItPops)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    // One winning line and no feature.
    machine->result = slots::SpinResult<typename V::Math>();
    // The counters of the drawn window went with the old result, so none of its features can delay
    // the steps timed below.
    injectResult(machine, quietWindow());
    // The payment comes from totalWin while the line shown comes from outcomes, so both are set by
    // hand.
    slots::Outcome<typename V::Math> outcome;
    outcome.win = true;
    outcome.line = machine->logic->lines[0];
    outcome.looks.cells[0] = outcome.looks.cells[1] = outcome.looks.cells[2] = 1;
    machine->result.outcomes.assign(1, outcome);
    machine->result.totalWin = 40;
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, kRestFrames));

    engine::Director::getInstance()->pushScene(engine::Scene::create());
    // Far longer than the 2 s the pending steps still need, so one that was not held would show up
    // here.
    engine::headless::step(60 * 5);
    EXPECT_TRUE(this->observer.named("onSpinOver").empty());
    EXPECT_EQ(machine->animateLayer->getChildrenCount(), 0u) << "no win line while the bonus game runs";

    engine::Director::getInstance()->popScene();
    const std::uint64_t popped = engine::headless::frameCount();
    ASSERT_TRUE(engine::headless::stepUntil([&] { return machine->animateLayer->getChildrenCount() != 0; }, 60));
    // Counted from the pop: the full 0.1 s is still left, because the scene was pushed right after
    // onWin. The tolerance of one and a half frames allows for a step landing a frame late.
    EXPECT_NEAR(this->secondsSince(popped), 0.1, 1.5 * kDt);
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onSpinOver").empty(); }, 60 * 3));
    // A win's 1.5 s and the 0.5 s pause.
    EXPECT_NEAR(this->secondsSince(popped), 2.0, 1.5 * kDt);
}

TYPED_TEST(MachineSpin, ASecondLayerOfTheMachineLeavesTheFrameTableAsItWas)
{
    using V = TypeParam;
    this->template addMachine<V>();
    // A copy, since the table is static and shared by all layers of the view; a reference would
    // compare the table with itself.
    const std::map<int, std::string> first = slots::ViewTables<V>::symbolFrames;
    this->template addMachine<V>();
    EXPECT_EQ(slots::ViewTables<V>::symbolFrames, first);
    // Equal sizes also mean that no id occurs twice in frameNames, as the map would keep one entry
    // for both.
    EXPECT_EQ(first.size(), V::frameNames.size());
    for (const slots::SymbolFrame& entry : V::frameNames) {
        EXPECT_EQ(first.at(entry.id), entry.frame);
    }
}

}  // namespace
