/*
 * Checks how winning lines are shown: the line view that colours and draws paylines, the circles
 * on winning cells, and the fire spin's overlays. The first tests create a GameLine directly and
 * read its colours and segments. The later ones let a machine spin, replace its outcomes and step
 * frames until the presentation has put its nodes on the animation layer. Colours come from the
 * global lrand48 sequence, so tests that depend on draws seed it first, and a colour table shared
 * by the views of one machine type has to be emptied before its filling can be checked.
 */
#include "machine_test_support.h"

#include "slots/common/Paylines.h"

#include <cstdlib>

namespace {

using namespace view_test;

std::vector<slots::LineData> allPaylines()
{
    std::vector<slots::LineData> lines;
    for (const char* text : slots::kPaylineTexts) {
        slots::pushLine(lines, text);
    }
    return lines;
}

template <class V>
class PaylineView : public MachineStage {};
TYPED_TEST_SUITE(PaylineView, AllViews, ViewName);

TYPED_TEST(PaylineView, EveryViewDrawsThreeColourValuesForEachOfItsFiftyLines)
{
    using V = TypeParam;
    // The table outlives a view, so colours left by an earlier test would stay in it and the
    // comparison with this first view would fail.
    slots::ViewTables<V>::lineColors.clear();
    srand48(21);
    auto* first = slots::GameLine<V>::create(allPaylines());
    // The draw that follows the view's own. Reaching the same number after replaying 150 draws
    // shows that the view took neither more nor fewer.
    const long afterFirst = lrand48();
    srand48(21);
    for (int k = 0; k < 50; ++k) {
        // Drawn in separate statements to fix the order as red, green, blue; as arguments of one
        // call they could be evaluated in any order. The remainder keeps a value within 0 to 254.
        const long red = lrand48() % 255;
        const long green = lrand48() % 255;
        const long blue = lrand48() % 255;
        EXPECT_EQ(first->lines[static_cast<std::size_t>(k)].color,
                  engine::Color4B(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                  static_cast<std::uint8_t>(blue), 255))
            << k;
    }
    EXPECT_EQ(lrand48(), afterFirst) << "150 draws per view";
    const std::map<int, engine::Color3B> firstColours = slots::ViewTables<V>::lineColors;
    ASSERT_EQ(firstColours.size(), 50u);
    EXPECT_EQ(firstColours.at(7), engine::Color3B(first->lines[7].color.r, first->lines[7].color.g,
                                                  first->lines[7].color.b));

    auto* second = slots::GameLine<V>::create(allPaylines());
    int sameColours = 0;
    for (int k = 0; k < 50; ++k) {
        // Adds 1 for a matching colour. The second view draws its own colours, and the check below
        // tolerates a single match by chance.
        sameColours += first->lines[static_cast<std::size_t>(k)].color == second->lines[static_cast<std::size_t>(k)].color;
        // Colours differ between views, but the points come from the payline and must not.
        EXPECT_EQ(first->lines[static_cast<std::size_t>(k)].points, second->lines[static_cast<std::size_t>(k)].points);
    }
    EXPECT_LT(sameColours, 2);
    EXPECT_EQ(slots::ViewTables<V>::lineColors, firstColours) << "the table keeps the first view's colours";
}

TYPED_TEST(PaylineView, ShownLinesAreRedrawnInTheOrderTheyWereAdded)
{
    using V = TypeParam;
    auto* view = slots::GameLine<V>::create(allPaylines());
    this->layout->addChild(view);
    view->addShowLine(4);
    // A reference to the node's own list, so the later checks see the segments added after this
    // line.
    const std::vector<engine::Segment>& segments = view->drawNode->getSegments();
    ASSERT_EQ(segments.size(), 4u);
    // Five points, one per reel, joined by four segments. Neighbouring reels are 136 apart and
    // neighbouring rows 112.
    const std::vector<engine::Vec2> points = {{207.5f, 512}, {343.5f, 400}, {479.5f, 288}, {615.5f, 400},
                                              {751.5f, 512}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].from, points[i]);
        EXPECT_EQ(segments[i].to, points[i + 1]);
        EXPECT_EQ(segments[i].radius, V::paylineRadius);
        EXPECT_EQ(segments[i].color, engine::Color4F(view->lines[4].color));
    }
    view->addShowLine(0);
    ASSERT_EQ(segments.size(), 8u);
    EXPECT_EQ(segments[0].from, points[0]);
    EXPECT_EQ(segments[4].from, engine::Vec2(207.5f, 512));
    EXPECT_EQ(segments[4].to, engine::Vec2(343.5f, 512));
    // Adding a shown line again is not ignored: its four segments are repeated, making 12.
    view->addShowLine(0);
    EXPECT_EQ(segments.size(), 12u);
    EXPECT_EQ(segments[8], segments[4]);

    engine::headless::step();
    const auto& drawn = engine::headless::renderer().segments();
    // One entry holding the 12 segments, not one entry for each line.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].segments, segments);
}

TYPED_TEST(PaylineView, AViewOfNoPaylinesDrawsNothing)
{
    using V = TypeParam;
    srand48(4);
    auto* view = slots::GameLine<V>::create({});
    const long next = lrand48();
    srand48(4);
    // The first draw after seeding is still available, so a view without paylines took no random
    // number.
    EXPECT_EQ(lrand48(), next);
    EXPECT_TRUE(view->lines.empty());
    view->addShowLine(0);
    EXPECT_TRUE(view->drawNode->getSegments().empty());
}

// A result injected after the draw: outcomes of the given paylines, each winning over its first reels.
template <class V>
void injectWins(slots::SlotMachine<V>* machine, const std::vector<std::pair<int, int>>& linesAndRuns)
{
    // Works on a spin already started. The window pays nothing by itself, so the presentation
    // takes its wins from the outcomes built below.
    injectResult(machine, quietWindow());
    auto& result = machine->result;
    result.outcomes.clear();
    for (const auto& [lineId, run] : linesAndRuns) {
        slots::Outcome<typename V::Math> outcome;
        // A run of 0 makes a losing outcome that still takes its place in the list.
        outcome.win = run > 0;
        outcome.line = machine->logic->lines[static_cast<std::size_t>(lineId)];
        for (int r = 0; r < 5; ++r) {
            // A run of 3 gives 1, 1, 1, 0, 0 across the reels.
            outcome.looks.cells[r] = r < run ? 1 : 0;
        }
        result.outcomes.push_back(outcome);
    }
    result.totalWin = 100;
}

template <class V>
std::vector<engine::Sprite*> circlesOf(slots::SlotMachine<V>* machine)
{
    std::vector<engine::Sprite*> circles;
    for (engine::Node* child : machine->animateLayer->getChildren()) {
        // The circles are children of a batch node on the animation layer, so other nodes there,
        // such as the line view, are passed over. They are returned in the order they were added.
        if (auto* batch = dynamic_cast<engine::SpriteBatchNode*>(child)) {
            for (engine::Node* circle : batch->getChildren()) {
                circles.push_back(static_cast<engine::Sprite*>(circle));
            }
        }
    }
    return circles;
}

TYPED_TEST(PaylineView, TheLastWinningOutcomeStaysWithACircleOnEachCellOfItsRun)
{
    using V = TypeParam;
    srand48(12);
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectWins(machine, {{9, 5}, {3, 0}, {7, 3}, {12, 0}});
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, 60 * 5));
    EXPECT_EQ(machine->animateLayer->getChildrenCount(), 0u);
    // Every win-line step waits 0.1 s: all of them come in the same frame.
    engine::headless::step(6);
    // The index has moved past the four outcomes, losing ones included.
    EXPECT_EQ(machine->animLineIndex, 4);

    ASSERT_EQ(machine->animateLayer->getChildrenCount(), 2u);
    auto* line = dynamic_cast<slots::GameLine<V>*>(machine->animateLayer->getChildren()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getLocalZOrder(), 2);
    EXPECT_EQ(line->showLines, std::vector<int>{7});
    EXPECT_EQ(line->drawNode->getSegments().size(), 4u);
    const std::vector<engine::Sprite*> circles = circlesOf(machine);
    ASSERT_EQ(circles.size(), 3u);
    // Payline 7 passes rows 1, 2, 3 on reels 0, 1, 2.
    for (int r = 0; r < 3; ++r) {
        engine::Sprite* circle = circles[static_cast<std::size_t>(r)];
        EXPECT_EQ(circle->getPosition(), restingCellCentre(r + 1, r)) << r;
        EXPECT_EQ(circle->getScaleX(), V::winCircleScale.x);
        EXPECT_EQ(circle->getScaleY(), V::winCircleScale.y);
        EXPECT_EQ(engine::headless::runningActionCount(circle), 1u);
        EXPECT_EQ(circle->getFrameName(), "cicle0.png");
    }
    // The circles loop through their five frames, 0.06 s each.
    engine::headless::step(4);
    // Four frames are about 0.067 s, just past the 0.06 s of the first picture.
    EXPECT_EQ(circles[0]->getFrameName(), "cicle1.png");
    // A round takes 5 * 0.06 = 0.3 s, so another second is over three rounds. An action still
    // running shows that the animation repeats.
    engine::headless::step(60);
    EXPECT_EQ(engine::headless::runningActionCount(circles[0]), 1u);
}

TYPED_TEST(PaylineView, AnOutcomeOffThePaylinesIsLoggedAndDrawsNoLine)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    injectWins(machine, {{0, 3}});
    // Bends payline 0 at reels 2 and 3 into a shape that matches no payline, so the lookup ends in
    // -1 while the outcome stays a win.
    machine->result.outcomes[0].line.cells[2] = 3;
    machine->result.outcomes[0].line.cells[3] = 0;
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, 60 * 5));
    engine::headless::step(6);
    EXPECT_EQ(this->log.startingWith("lid:-1, win:1").size(), 1u);
    // The two nodes are still added, but the view has no segments and the batch no circles.
    ASSERT_EQ(machine->animateLayer->getChildrenCount(), 2u);
    auto* line = dynamic_cast<slots::GameLine<V>*>(machine->animateLayer->getChildren()[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->drawNode->getSegments().empty());
    EXPECT_TRUE(circlesOf(machine).empty());
}

template <class V>
class FireSpin : public MachineStage {};
using FireMachines = ::testing::Types<slots1::ViewTraits, slots2::ViewTraits>;
TYPED_TEST_SUITE(FireSpin, FireMachines, ViewName);

TYPED_TEST(FireSpin, EveryCellBurnsEveryLinePaysAndTheReelsKeepTheirItems)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    setBalances(0, 0, 2);
    // The symbol ids of the items on the reels before the spin, kept to show afterwards that the
    // fire did not replace them.
    std::vector<std::vector<int>> shown;
    for (const auto* reel : machine->reels) {
        std::vector<int> ids;
        for (const auto* item : reel->items) {
            ids.push_back(item->getSymbol().id);
        }
        shown.push_back(ids);
    }
    ASSERT_EQ(machine->spin(10, slots::kFireSpin), slots::kSpinStarted);
    for (const auto& row : machine->result.window.rows) {
        for (const int id : row.cells) {
            EXPECT_EQ(id, V::fireId);
        }
    }
    // Shared over fifty lines this is 500 a line, or 50 times the bet of 10.
    EXPECT_EQ(machine->result.totalWin, 25000);
    ASSERT_TRUE(engine::headless::stepUntil([&] { return !this->observer.named("onWin").empty(); }, 60 * 4));
    // The multiplier of 2 doubles the win although there are no gems to pay for it. The chips
    // started at 0, so a balance of 50000 also shows that no stake was taken.
    EXPECT_EQ(this->observer.named("onWin")[0].value, 50000);
    EXPECT_FLOAT_EQ(this->observer.named("onWin")[0].delay, 0.0f);
    EXPECT_EQ(this->observer.named("onUpdatMultiple")[0].value, 1);
    EXPECT_EQ(balances().chips, 50000);
    for (std::size_t i = 0; i < machine->reels.size(); ++i) {
        std::vector<int> ids;
        for (const auto* item : machine->reels[i]->items) {
            ids.push_back(item->getSymbol().id);
        }
        EXPECT_EQ(ids, shown[i]) << "reel " << i;
    }
}

TYPED_TEST(FireSpin, ASpinAfterTheFireSpinOverStartsWithEveryOverlayGone)
{
    using V = TypeParam;
    auto* machine = this->template addMachine<V>();
    ASSERT_EQ(machine->spin(10, slots::kFireSpin), slots::kSpinStarted);
    // 330 frames, enough for the fire spin to report its end. The overlays, tagged 11 in the reel
    // containers, are still there afterwards, and it is the next spin that removes them.
    engine::headless::step(static_cast<int>(5.5 * 60));
    ASSERT_EQ(this->observer.named("onFireSpinOver").size(), 1u);
    for (const auto* reel : machine->reels) {
        ASSERT_NE(reel->container->getChildByTag(11), nullptr);
    }
    ASSERT_EQ(machine->spin(10, slots::kNormalSpin), slots::kSpinStarted);
    for (const auto* reel : machine->reels) {
        EXPECT_EQ(reel->container->getChildByTag(11), nullptr);
    }
    EXPECT_EQ(machine->animateLayer->getChildrenCount(), 0u);
    // Three more seconds, in case a step left over from the fire spin should put an overlay back.
    engine::headless::step(60 * 3);
    for (const auto* reel : machine->reels) {
        EXPECT_EQ(reel->container->getChildByTag(11), nullptr);
    }
}

}  // namespace
