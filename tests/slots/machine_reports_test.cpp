/*
 * Spins each view type in AllViews with a window chosen by the test and checks the calls its
 * observer gets, their layout points and the experience credited. The scripted machines read the
 * window from a queue filled before the spin; in the other cases the test overwrites the result
 * once the spin has started, while the reels still turn. Frames are then stepped by hand until the
 * awaited call arrives. Balances are read after spin() and before the presentation, so that what
 * the spin itself adds or takes stays out of the differences.
 */
#include "machine_test_support.h"

#include "Util.h"

namespace {

using namespace view_test;
using slot_test::Rows;

// Cells are rows[row][reel]. None is written twice, so the window holds three scatters, three
// bonuses, two experience symbols and, on views with a fire spin, three triggers: the same counts
// the test sets by hand on machines that read no scripted window.
template <class V>
Rows featureWindow()
{
    Rows rows = quietWindow();
    rows[0][2] = V::scatterId;
    rows[1][3] = V::scatterId;
    rows[2][4] = V::scatterId;
    rows[3][2] = V::bonusId;
    rows[0][3] = V::bonusId;
    rows[3][4] = V::bonusId;
    rows[1][2] = V::expId;
    rows[2][3] = V::expId;
    if constexpr (V::hasFireSpin) {
        rows[0][1] = V::Math::fireTriggerId;
        rows[1][1] = V::Math::fireTriggerId;
        rows[3][1] = V::Math::fireTriggerId;
    }
    if constexpr (V::puzzleId != slots::kNoSymbol) {
        // Two cells tall: it covers row 1 as well.
        rows[2][1] = V::puzzleId;
    }
    if constexpr (V::Math::spendsPuzzleTokens) {
        rows[0][4] = V::puzzleWildPieceId;
    }
    return rows;
}

// With a puzzle symbol the delay is 4.5 plus the view's bonusTime, without one 3 plus bonusTime.
// This holds for featureWindow(), which places the puzzle on each view that has one.
template <class V>
float expectedWinDelay()
{
    const float puzzle = V::puzzleId != slots::kNoSymbol ? 1.5f : 0.0f;
    return 2.0f + puzzle + V::bonusTime + 1.0f;
}

template <class V>
class MachineReports : public MachineStage {};
TYPED_TEST_SUITE(MachineReports, AllViews, ViewName);

TYPED_TEST(MachineReports, FeaturesOfTheStoppedWindowAreReportedWithLayoutPoints)
{
    using V = TypeParam;
    // A screen wider than the layout gives an offset other than zero, so a point reported without
    // allowing for it would miss: 720 / 640 = 1.125, 1280 / 1.125 = 1137.78, and half of what
    // exceeds 960 is 88.89.
    this->useScreen(1280.0f, 720.0f);
    ASSERT_NEAR(Util::offsetX(), 88.89f, 0.01f);
    auto* machine = this->template addMachine<V>();
    const Rows rows = featureWindow<V>();
    // The queue has to be filled before spin(), which empties it at once. The other machines draw
    // their own window, so theirs can only be replaced after spin() has returned.
    if constexpr (V::Math::readsScriptedWindow) {
        queueWindow(rows);
        ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
        EXPECT_TRUE(DataCenter::sharedCenter()->newInstallerSymbols.empty());
    } else {
        ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
        injectResult(machine, rows);
        machine->result.scatter = 3;
        machine->result.bonus = 3;
        machine->result.exp = 2;
        machine->result.fst = 3;
        machine->result.totalWin = 0;
    }
    ASSERT_EQ(machine->result.totalWin, 0);
    if constexpr (V::hasFireSpin) {
        ASSERT_EQ(machine->result.fst, 3);
    }
    const Balances before = balances();
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onSpinOver").empty(); }, 60 * 12));

    std::vector<std::string> expected = {"onFreeSpin"};
    if constexpr (V::hasFireSpin) {
        expected.push_back("onFireSpin");
    }
    if constexpr (V::puzzleId != slots::kNoSymbol) {
        expected.push_back("onGetPuzzle");
    }
    expected.insert(expected.end(), {"onBonus", "onGetXP", "onGetXP"});
    if constexpr (V::Math::spendsPuzzleTokens) {
        expected.push_back("onGetReplacePuzzle");
    }
    expected.insert(expected.end(), {"onWin", "onUpdatMultiple", "onSpinOver"});
    // The whole list is compared, so a call that is missing, extra or out of order fails.
    EXPECT_EQ(this->observer.names(), expected);

    // Cells are expected row by row, then by reel, not in the order featureWindow() places them. A
    // view that reports no cells still makes the call, with an empty list.
    const std::vector<std::pair<int, int>> bonusCells =
        V::reportsBonusCells ? std::vector<std::pair<int, int>>{{0, 3}, {3, 2}, {3, 4}}
                             : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(this->observer.named("onBonus")[0].cells, bonusCells);
    const std::vector<ObservedCall> flights = this->observer.named("onGetXP");
    EXPECT_EQ(flights[0].points, (std::vector<engine::Vec2>{restingCellCentre(1, 2), kXpTarget}));
    EXPECT_EQ(flights[1].points, (std::vector<engine::Vec2>{restingCellCentre(2, 3), kXpTarget}));
    EXPECT_EQ(balances().xp - before.xp, 2 * DataCenter::sharedCenter()->getExpBonus());
    if constexpr (V::puzzleId != slots::kNoSymbol) {
        EXPECT_EQ(this->observer.named("onGetPuzzle")[0].points,
                  (std::vector<engine::Vec2>{restingCellCentre(2, 1), kPuzzleTarget}));
    }
    if constexpr (V::Math::spendsPuzzleTokens) {
        const ObservedCall piece = this->observer.named("onGetReplacePuzzle")[0];
        EXPECT_EQ(piece.points[0], restingCellCentre(0, 4));
        EXPECT_EQ(piece.value, 0);
        EXPECT_EQ(DataCenter::sharedCenter()->getPuzzleWild(), 1);
    }
    const ObservedCall win = this->observer.named("onWin")[0];
    EXPECT_EQ(win.value, 0);
    EXPECT_FLOAT_EQ(win.delay, expectedWinDelay<V>());
}

TYPED_TEST(MachineReports, ExperiencePopUpsStandOnTheirSymbolsAndGoAfterTheirScaling)
{
    using V = TypeParam;
    this->useScreen(1280.0f, 720.0f);
    auto* machine = this->template addMachine<V>();
    Rows rows = quietWindow();
    rows[3][0] = V::expId;
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectResult(machine, rows);
    machine->result.exp = 1;
    machine->result.totalWin = 0;
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, 60 * 5));

    ASSERT_EQ(machine->animateLayer->getChildrenCount(), 1u);
    auto* popUp = dynamic_cast<slots::SlotItem<V>*>(machine->animateLayer->getChildren()[0]);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getSymbol().id, V::expId);
    EXPECT_EQ(popUp->getPosition(), restingCellCentre(3, 0));
    // The scale is 1.2 after 18 frames and the pop-up is gone after 36. The layer has dropped it
    // by then, so only the child count is read, not popUp.
    engine::headless::step(18);
    EXPECT_NEAR(popUp->getScale(), 1.2f, 1e-4f);
    engine::headless::step(18);
    EXPECT_EQ(machine->animateLayer->getChildrenCount(), 0u);
}

// The experience of a spin's symbols is that of the bet it was staked at, whether the spin is presented or
// its layer goes first; a bet changed while the reels turn counts from the next spin.
TYPED_TEST(MachineReports, ExperienceSymbolsPayTheBetTheSpinWasStakedAt)
{
    using V = TypeParam;
    Rows rows = quietWindow();
    rows[3][0] = V::expId;
    rows[1][4] = V::expId;
    DataCenter* data = DataCenter::sharedCenter();
    // Both amounts are read back through getExpBonus(), which need not return the number set. If
    // they were equal, the test could not tell the staked bet from the raised one.
    data->setExpBonus(100);
    const int64_t staked = data->getExpBonus();
    data->setExpBonus(10000);
    const int64_t raised = data->getExpBonus();
    ASSERT_NE(staked, raised);

    for (const bool presented : {true, false}) {
        auto* machine = this->template addMachine<V>();
        data->setExpBonus(100);
        ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
        injectResult(machine, rows);
        machine->result.exp = 2;
        machine->result.totalWin = 0;
        // Raised after the spin was staked and before it is paid: both rounds must still pay 2 *
        // staked.
        data->setExpBonus(10000);
        const Balances before = balances();
        if (presented) {
            ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, 60 * 6));
        } else {
            machine->removeFromParent();
            engine::headless::step();
        }
        EXPECT_EQ(balances().xp - before.xp, 2 * staked) << (presented ? "presented" : "layer gone");
        this->observer.calls.clear();
    }
}

}  // namespace
