/*
 * Drives a horizontal TableView in a headless engine and checks which cells exist, where they
 * stand, when they are recycled and how touches reach them. StripSource serves as data source and
 * delegate at once: it records the indexes asked for, the touches and the scroll offsets, and the
 * tests compare these records with what cellsInView reads from the container. CardSource and
 * PulsingCardSource replace only the way a cell is made, adding a button or a running action.
 * SetUp attaches the source without loading it, so a test that looks at cells calls reloadData
 * first.
 */
#include "engine_test_support.h"

#include "engine/action_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/event_dispatcher.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/parallax_node.h"
#include "engine/table_view.h"

#include <algorithm>

namespace {

using enginetest::EngineTest;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;
namespace headless = engine::headless;

// Cells of the given widths, 300 high; reuses what the table hands back and counts what it makes.
class StripSource : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    std::size_t numberOfCellsInTableView(TableView*) override { return widths.size(); }
    Size tableCellSizeForIndex(TableView*, std::size_t index) override { return Size(widths[index], 300); }
    TableViewCell* tableCellAtIndex(TableView* table, std::size_t index) override
    {
        asked.push_back(index);
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        // Null means that the reuse queue is empty or that reuse is switched off; both lead to a
        // new cell, so made counts real creations.
        if (cell == nullptr) {
            cell = TableViewCell::create();
            ++made;
        } else {
            // Read before anything is set on the cell, so the record shows the state in which the
            // table hands a recycled cell over.
            reusedIndexes.push_back(cell->getIdx());
        }
        // Needed for recycled cells too, as they may still have the width of another index.
        cell->setContentSize(Size(widths[index], 300));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(engine::ScrollView* view) override { offsets.push_back(view->getContentOffset().x); }

    // Ten cells of 100 make a strip of 1000. A test that changes the widths has to call reloadData
    // afterwards.
    std::vector<float> widths = std::vector<float>(10, 100.0f);
    bool reuse = true;
    std::vector<std::size_t> asked;
    std::vector<std::size_t> reusedIndexes;
    std::vector<std::size_t> touched;
    std::vector<float> offsets;
    int made = 0;
};

// A 300 x 300 table at (50, 100).
class TableViewTest : public EngineTest {
protected:
    // The data source is given at creation but the delegate separately; without setDelegate the
    // touched and offsets records would stay empty.
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
        table = TableView::create(&source, Size(300, 300));
        table->setPosition(50, 100);
        table->setDelegate(&source);
        scene->addChild(table);
    }

    // The indexes of the cells in the container, left to right, each checked to stand at its place.
    std::vector<std::size_t> cellsInView()
    {
        std::vector<std::size_t> indexes;
        for (engine::Node* child : table->getContainer()->getChildren()) {
            auto* cell = dynamic_cast<TableViewCell*>(child);
            indexes.push_back(cell->getIdx());
            // A cell's left edge is the sum of the widths before it: with widths 50, 400 and 25,
            // cell 2 starts at 450.
            float start = 0;
            for (std::size_t i = 0; i < cell->getIdx(); ++i) {
                start += source.widths[i];
            }
            EXPECT_EQ(cell->getPosition(), Vec2(start, 0)) << "cell " << cell->getIdx();
            EXPECT_EQ(table->cellAtIndex(cell->getIdx()), cell);
        }
        // Recycling can leave the container's children in another order than the strip, so the
        // indexes are sorted before they are compared.
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }

    engine::Scene* scene = nullptr;
    TableView* table = nullptr;
    StripSource source;
};

using Indexes = std::vector<std::size_t>;

// An offset of -x shows container x to x + 300. At -150 that is 150 to 450, which cells 1 to 4
// overlap. At -100 the view's edges merely touch cells 0 and 4, which therefore don't exist, while
// -99.5 brings cell 0 back. -2000 is clamped to 300 - 1000 = -700.
TEST_F(TableViewTest, OnlyCellsOverlappingTheViewExist)
{
    struct Case {
        float offset;
        Indexes cells;
    };
    const Case cases[] = {
        {0, {0, 1, 2}},
        {-150, {1, 2, 3, 4}},
        {-100, {1, 2, 3}},
        {-99.5f, {0, 1, 2, 3}},
        {-700, {7, 8, 9}},
        {-2000, {7, 8, 9}},
    };
    table->reloadData();
    EXPECT_EQ(table->getContainerSize(), Size(1000, 300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        table->setContentOffset(Vec2(c.offset, 0));
        EXPECT_EQ(cellsInView(), c.cells);
        // The neighbour after the last expected cell must give null; for the cases ending in cell
        // 9 this asks for index 10, past the end of the strip.
        EXPECT_EQ(table->cellAtIndex(c.cells.back() + 1), nullptr);
    }
}

// The cells start at 0, 50, 450, 475 and 500, and the strip ends at 1100. Offset -440 shows 440 to
// 740, so the last 10 points of cell 1 still count. The smallest offset is 300 - 1100 = -800.
TEST_F(TableViewTest, CellsOfDifferentWidthsRunLeftToRight)
{
    source.widths = {50, 400, 25, 25, 600};
    table->reloadData();
    EXPECT_EQ(cellsInView(), (Indexes{0, 1}));
    table->setContentOffset(Vec2(-440, 0));
    EXPECT_EQ(cellsInView(), (Indexes{1, 2, 3, 4}));
    EXPECT_EQ(table->getContainerSize().width, 1100.0f);
    EXPECT_EQ(table->minContainerOffset().x, -800.0f);
}

TEST_F(TableViewTest, CellsThatLeaveTheViewAreReusedForTheOnesComingIn)
{
    table->reloadData();
    EXPECT_EQ(source.made, 3);
    // In steps of 10 the view first needs cell 3 at -10, while cell 0 is still partly visible,
    // hence the fourth cell. At -100 cell 0 drops out, and cell 4 can take its place at -110.
    for (float offset = 0; offset >= -700; offset -= 10) {
        table->setContentOffset(Vec2(offset, 0));
    }
    EXPECT_EQ(cellsInView(), (Indexes{7, 8, 9}));
    // At most four cells are ever in view at once, so a fourth and nothing more is made.
    EXPECT_EQ(source.made, 4);
    // Each index is asked for once: a cell that stays in view while scrolling is not requested
    // again.
    EXPECT_EQ(source.asked, (Indexes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (std::size_t index : source.reusedIndexes) {
        EXPECT_EQ(index, TableViewCell::INVALID_INDEX) << "a reused cell comes reset";
    }
    // Four cells were made and three are in view, so the queue holds exactly one.
    EXPECT_EQ(table->dequeueCell() != nullptr, true);
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ReloadAsksAgainAndReusesTheCellsItShowed)
{
    table->reloadData();
    table->setContentOffset(Vec2(-700, 0));
    source.asked.clear();
    const int madeBefore = source.made;

    // Four cells make a strip of 400, whose smallest offset is -100. The old offset of -700 has to
    // be clamped before cells are requested, or asked would not be exactly 1, 2 and 3.
    source.widths.assign(4, 100.0f);
    table->reloadData();
    EXPECT_EQ(table->getCellCount(), 4u);
    EXPECT_EQ(table->getContentOffset().x, -100.0f) << "clamped into the shorter strip";
    EXPECT_EQ(cellsInView(), (Indexes{1, 2, 3}));
    EXPECT_EQ(source.asked, (Indexes{1, 2, 3}));
    EXPECT_EQ(source.made, madeBefore);

    source.widths.clear();
    table->reloadData();
    EXPECT_TRUE(cellsInView().empty());
    EXPECT_EQ(table->getContentOffset().x, 0.0f);
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderItAndADragDoesNot)
{
    table->reloadData();
    table->setContentOffset(Vec2(-150, 0));
    // View x 60 is container x 210: cell 2; a touch that wanders 6.4 points is still a tap.
    headless::tap({50 + 60, 200});
    // Starts at container x 260 + 150 = 410 and ends at 405, both in cell 4, so the second
    // recorded touch is 4.
    headless::touchBegan(0, {50 + 260, 200});
    headless::touchMoved(0, {50 + 255, 204});
    headless::touchEnded(0, {50 + 255, 204});
    EXPECT_EQ(source.touched, (Indexes{2, 4}));
    EXPECT_EQ(table->getContentOffset().x, -150.0f);

    source.touched.clear();
    // Ten points in a single move already make a drag, so no cell is touched.
    headless::drag({50 + 200, 200}, {50 + 190, 200}, 1);
    EXPECT_TRUE(source.touched.empty());
}

// Every cell carries a card button: a menu with one 40 x 40 item centred at (50, 150) of the cell.
class CardSource : public StripSource {
public:
    TableViewCell* tableCellAtIndex(TableView* table, std::size_t index) override
    {
        TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = TableViewCell::create();
            ++made;
            // The callback reads the index when the button is pressed, not when it is made. The
            // button is built once per cell, so after reuse it has to report the cell's current
            // index.
            engine::MenuItem* button = engine::MenuItem::create([this, cell](engine::Ref*) {
                activated.push_back(cell->getIdx());
            });
            button->setContentSize(Size(40, 40));
            button->setPosition(50, 150);
            cell->addChild(engine::Menu::create(button));
        }
        asked.push_back(index);
        return cell;
    }
    std::vector<std::size_t> activated;
};

TEST_F(TableViewTest, AButtonInACellTakesTheTouchInFrontOfTheTableAlsoAfterReuse)
{
    CardSource cards;
    table->setDataSource(&cards);
    table->setDelegate(&cards);
    table->reloadData();
    // Cell 1 starts at view x 100: its button spans view x 130 to 170 and y 130 to 170.
    const Vec2 onButton(50 + 150, 100 + 150);
    headless::tap(onButton);
    EXPECT_EQ(cards.activated, (Indexes{1}));
    EXPECT_TRUE(cards.touched.empty()) << "the menu swallowed the tap";

    headless::drag(onButton, onButton - Vec2(80, 0), 4);
    EXPECT_EQ(table->getContentOffset().x, 0.0f) << "a drag that begins on a button does not scroll";
    EXPECT_EQ(cards.activated, (Indexes{1})) << "nor does it press the button it left";

    // Same x as the button but at view y 100, below its span of 130 to 170, so the table gets this
    // touch and scrolls.
    const Vec2 besideButton(50 + 150, 100 + 100);
    headless::drag(besideButton, besideButton - Vec2(80, 0), 4);
    EXPECT_EQ(table->getContentOffset().x, -80.0f);

    // Scrolled away and back, the cells come from the reuse queue with working buttons.
    table->setContentOffset(Vec2(-700, 0));
    table->setContentOffset(Vec2(0, 0));
    // The drag to -80 brought cell 3 in beside 0, 1 and 2, which took the fourth cell; the two
    // jumps afterwards are served from the queue.
    EXPECT_EQ(cards.made, 4);
    headless::tap(Vec2(50 + 50, 100 + 150));
    EXPECT_EQ(cards.activated, (Indexes{1, 0}));
}

// Pulsing cards with a button each, counting their destruction.
class PulsingCardSource : public StripSource {
public:
    // Holds a pointer to the source's counter and writes to it on destruction, so the source has
    // to outlive its cells.
    class Cell : public TableViewCell {
    public:
        static Cell* create(int* destroyedCount) { return engine::createWithInit<Cell>(destroyedCount); }
        bool init(int* destroyedCount)
        {
            destroyed_ = destroyedCount;
            return TableViewCell::init();
        }
        ~Cell() override { ++*destroyed_; }

    private:
        int* destroyed_ = nullptr;
    };

    TableViewCell* tableCellAtIndex(TableView* table, std::size_t) override
    {
        TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = Cell::create(&destroyed);
            ++made;
            engine::MenuItem* button = engine::MenuItem::create();
            button->setContentSize(Size(40, 40));
            cell->addChild(engine::Menu::create(button));
            // Started only when a cell is made: a recycled cell still carries its action, and a
            // second one would add up with every reuse.
            cell->runAction(engine::RepeatForever::create(engine::ScaleTo::create(1.0f, 1.1f)));
        }
        return cell;
    }
    int destroyed = 0;
};

TEST_F(TableViewTest, CleanupReachesTheCellsWaitingForReuse)
{
    PulsingCardSource cards;
    table->setDataSource(&cards);
    table->reloadData();
    table->setContentOffset(Vec2(-150, 0));
    table->setContentOffset(Vec2(-700, 0));
    // Three cells in view, so the fourth waits in the reuse queue, off stage with its action paused.
    ASSERT_EQ(cards.made, 4);

    // Cells in the queue are not children of the container, so removing the table has to clean
    // them up separately. A forgotten one would show as a missing destruction, a running action or
    // a leftover listener.
    table->removeFromParent();
    headless::step();
    EXPECT_EQ(cards.destroyed, cards.made);
    EXPECT_EQ(engine::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->getListeners().empty());
}

TEST_F(TableViewTest, DidScrollReachesTheDelegateWhileCellsFollowTheDrag)
{
    table->reloadData();
    headless::drag({200, 200}, {110, 200}, 3);
    // 90 points in three moves give one delegate call per 30 points, with nothing lost to the tap
    // tolerance. Cell 3 is requested as soon as the view passes container x 300.
    EXPECT_EQ(source.offsets, (std::vector<float>{-30, -60, -90}));
    EXPECT_EQ(source.asked, (Indexes{0, 1, 2, 3}));
    EXPECT_EQ(cellsInView(), (Indexes{0, 1, 2, 3}));
}

// The lobby's shape: one wide cell holding a parallax node, whose children follow the scroll by their ratio.
TEST_F(TableViewTest, AParallaxNodeInACellFollowsTheScrollByEachChildsRatio)
{
    // A width of 6100 allows offsets down to 300 - 6100 = -5800, the last one tried below.
    source.widths = {6100};
    table->reloadData();
    auto* parallax = engine::ParallaxNode::create();
    engine::Node* background = engine::Node::create();
    engine::Node* tracker = engine::Node::create();
    parallax->addChild(background, 0, Vec2(0.1f, 0), Vec2(-30, 150));
    parallax->addChild(tracker, 1, Vec2(1, 0), Vec2::ZERO);
    table->cellAtIndex(0)->addChild(parallax);
    for (float offset : {0.0f, -2000.0f, -5800.0f}) {
        SCOPED_TRACE(offset);
        table->setContentOffset(Vec2(offset, 0));
        headless::step();
        // The table stands at x 50, so the parallax node is at 50 + offset. At -2000 that is
        // -1950: the background lands at -195 - 30 = -225 and the tracker at -1950.
        EXPECT_FLOAT_EQ(background->convertToWorldSpace(Vec2::ZERO).x, (50 + offset) * 0.1f - 30);
        EXPECT_FLOAT_EQ(tracker->convertToWorldSpace(Vec2::ZERO).x, 50 + offset);
    }
    EXPECT_EQ(source.asked, (Indexes{0}));
}

// A request for vertical scrolling leaves the direction as it was and is logged.
TEST_F(TableViewTest, TheDirectionStaysHorizontal)
{
    table->setDirection(engine::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(table->getDirection(), engine::ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(logged("left to right"));
}

}  // namespace
