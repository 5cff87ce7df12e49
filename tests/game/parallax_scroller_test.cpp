/*
 * Checks a horizontal scroller that moves a strip of items one to one and a wider background by a
 * smaller ratio. ProbeContent stands in as the scroller's delegate: it adds one background and two
 * items and records the calls, the ratio and the nodes it was given. The fixture puts the scroller
 * on its own scene, and tests move it by setting the table's offset or by simulated touches.
 * Positions are then read from what was drawn, so a headless step has to come between a move and
 * its check.
 */
#include "Util.h"
#include "game/support/front_stage.h"
#include "utils/comp/CCLayerPara.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/parallax_node.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace headless = engine::headless;

constexpr const char* kBackground = "qv/gfx/img_lobby2.png";
constexpr const char* kItem = "qv/gfx/img_card2_1.png";
constexpr const char* kLastItem = "qv/gfx/img_card2_2.png";
const engine::Vec2 kItemAt{350.0f, 339.0f};
// Near the far end of the 6100 wide strip, so this item reaches the screen only when the strip is
// scrolled far to the left.
const engine::Vec2 kLastItemAt{5750.0f, 339.0f};

// Adds the lobby's kind of content, and notes every call the scroller makes.
class ProbeContent : public CCLayerParaDelegate {
public:
    virtual ~ProbeContent() = default;
    // The left-middle anchor makes the x position the picture's left edge. It starts factor times
    // the screen width left of the origin: with a ratio of 0.10737 and a 960 wide screen that is
    // about -103.07.
    void addBgs(engine::ParallaxNode* node, float factor) override
    {
        calls.push_back("bgs");
        bgFactor = factor;
        parallaxNode = node;
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        engine::Sprite* background = Util::create(kBackground, false);
        background->setAnchorPoint({0.0f, 0.5f});
        node->addChild(background, 0, engine::Vec2(factor, 0.0f), engine::Vec2(-factor * design.width, design.height / 2));
    }
    void addSels(engine::Layer* layer) override
    {
        calls.push_back("sels");
        selsLayer = layer;
        engine::Sprite* first = Util::create(kItem, false);
        first->setPosition(kItemAt);
        layer->addChild(first);
        engine::Sprite* last = Util::create(kLastItem, false);
        last->setPosition(kLastItemAt);
        layer->addChild(last);
    }

    std::vector<std::string> calls;
    // The expected ratios lie between 0 and 1, so -1 shows that addBgs was not called.
    float bgFactor = -1.0f;
    engine::ParallaxNode* parallaxNode = nullptr;
    engine::Layer* selsLayer = nullptr;
};

class ParallaxScroller : public testsupport::FrontStage {
protected:
    // The scroller on a scene of its own, its origin at the screen's.
    CCLayerPara* showScroller(float bgWidth = 1718.0f, float selsWidth = 6100.0f)
    {
        const float height = engine::Director::getInstance()->getWinSize().height;
        CCLayerPara* scroller = CCLayerPara::create({bgWidth, height}, {selsWidth, height}, &content);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(scroller);
        enter(scene);
        return scroller;
    }
    // Where the background's left edge and the first item were drawn.
    static float backgroundLeft()
    {
        // Turns the drawn centre into the left edge by taking off half of the picture's 1718
        // width. If the picture was not drawn exactly once, the result is 1e9, which no position
        // check accepts.
        const std::vector<engine::Vec2> centres = drawnAt(kBackground);
        return centres.size() == 1 ? centres[0].x - 1718.0f / 2.0f : 1e9f;
    }
    static engine::Vec2 itemDrawnAt()
    {
        const std::vector<engine::Vec2> centres = drawnAt(kItem);
        return centres.size() == 1 ? centres[0] : engine::Vec2(1e9f, 1e9f);
    }
    // Lets inertia and the bounce run out.
    static void settle(CCLayerPara* scroller)
    {
        engine::TableView* table = scroller->getTableView();
        // A negative time fails the check when the table is still moving after ten seconds. The
        // failure leaves only this helper, and the calling test goes on.
        ASSERT_GE(secondsUntil([table] { return !table->isScrollAnimating(); }, 10.0), 0.0);
        // One more step draws the final offset before the caller reads positions.
        headless::step();
    }

    ProbeContent content;
};

TEST_F(ParallaxScroller, TheBackgroundsRatioIsItsExtraWidthOverTheStripsRoad)
{
    struct Case {
        float screenWidth, screenHeight, bgWidth, selsWidth;
        float factor;
    };
    // The ratio is (background width - screen width) / (strip width + screen width). On 960x640
    // that is 758 / 7060. A 1280x720 screen is 640 * 1280 / 720 = 1137.7778 units wide at the
    // design height of 640. A background as wide as the screen has nothing to spare and gives 0,
    // and 2000 / 2000 gives 1.
    const Case cases[] = {
        {960, 640, 1718, 6100, 758.0f / 7060.0f},
        {1280, 720, 1718, 6100, (1718.0f - 1137.7778f) / (6100.0f + 1137.7778f)},
        {960, 640, 960, 3000, 0.0f},
        {960, 640, 2960, 1040, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " wide, " + std::to_string(c.bgWidth) + " over " +
                     std::to_string(c.selsWidth));
        stageOn(c.screenWidth, c.screenHeight);
        log.clear();
        // Clears the calls and the ratio of the case before. The log is emptied for the same
        // reason: the line looked for below has to come from this scroller.
        content = ProbeContent{};
        CCLayerPara* scroller = showScroller(c.bgWidth, c.selsWidth);
        EXPECT_NEAR(scroller->getBgFactor(), c.factor, 1e-5f);
        EXPECT_EQ(scroller->getSelsFactor(), 1.0f);
        EXPECT_EQ(content.bgFactor, scroller->getBgFactor());
        char line[80];
        // %f prints six decimals, so the first case looks for "bg factor:0.107365, sels
        // factor:1.000000".
        std::snprintf(line, sizeof line, "bg factor:%f, sels factor:%f", scroller->getBgFactor(), 1.0);
        EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST_F(ParallaxScroller, ItIsBuiltOnceTheContentIsAddedOnceAndTheStripIsOneCellOfItsSize)
{
    CCLayerPara* scroller = showScroller();
    EXPECT_EQ(content.calls, (std::vector<std::string>{"bgs", "sels"}));
    EXPECT_EQ(content.parallaxNode, scroller->getParallaxNode());
    EXPECT_EQ(content.selsLayer, scroller->getSelsLayer());
    // The items' layer is a child of the scroller and a sibling of the table, not part of the
    // cell. It does not scroll along by itself, so the scroller has to move it with the strip.
    EXPECT_EQ(scroller->getSelsLayer()->getParent(), scroller);
    EXPECT_EQ(scroller->getSelsLayer()->getLocalZOrder(), 1000);

    engine::TableView* table = scroller->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), scroller);
    EXPECT_EQ(table->getViewSize(), engine::Size(960, 640));
    EXPECT_EQ(table->getContainerSize(), engine::Size(6100, 640));
    // Each round reloads the table, which asks for its cell again. The scroller has to hand out
    // the one cell with the background still on it and must not call the delegate a second time.
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(scroller->numberOfCellsInTableView(table), 1u);
        EXPECT_EQ(scroller->tableCellSizeForIndex(table, 0), engine::Size(6100, 640));
        table->reloadData();
        EXPECT_EQ(table->getCellCount(), 1u);
        engine::TableViewCell* cell = table->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(scroller->getParallaxNode()->getParent(), cell) << "the reused cell keeps the background";
        headless::step();
        // 1e9 would mean that the background was lost or drawn twice after the reload.
        EXPECT_NE(backgroundLeft(), 1e9f);
    }
    EXPECT_EQ(content.calls.size(), 2u);
}

TEST_F(ParallaxScroller, TheItemsFollowTheStripOneToOneAndTheBackgroundByItsRatio)
{
    CCLayerPara* scroller = showScroller();
    const float factor = scroller->getBgFactor();
    headless::step();
    EXPECT_TRUE(drawnAt(kItem, kItemAt));
    EXPECT_NEAR(backgroundLeft(), -factor * 960.0f, 0.01f);

    engine::TableView* table = scroller->getTableView();
    // The strip's travel is its width less one screen: 6100 - 960 = 5140.
    const float road = 6100.0f - 960.0f;
    EXPECT_EQ(table->minContainerOffset().x, -road);
    // At -600 the item is at 350 - 600 = -250 and the background's left edge at about -103.07 -
    // 64.42 = -167.49. At -5140 that edge is at about -654.93, which leaves the right edge at
    // 1063.07, still past the 960 wide screen.
    for (const float offset : {-600.0f, -road, 0.0f}) {
        SCOPED_TRACE(offset);
        table->setContentOffset({offset, 0.0f});
        headless::step();
        EXPECT_NEAR(itemDrawnAt().x, kItemAt.x + offset, 0.01f);
        EXPECT_NEAR(itemDrawnAt().y, kItemAt.y, 0.01f);
        EXPECT_NEAR(backgroundLeft(), -factor * 960.0f + factor * offset, 0.01f);
    }
    // The loop ended at offset 0, so the strip goes to its right end again. The last item then
    // stands at 5750 - 5140 = 610.
    table->setContentOffset({-road, 0.0f});
    headless::step();
    EXPECT_TRUE(drawnAt(kLastItem, {kLastItemAt.x - road, kLastItemAt.y}));
}

TEST_F(ParallaxScroller, ADragMovesTheItemsWithTheFingerAndBothEndsBounceBack)
{
    CCLayerPara* scroller = showScroller();
    engine::TableView* table = scroller->getTableView();
    const float road = 6100.0f - 960.0f;

    headless::touchBegan(0, {700.0f, 450.0f});
    // Ten moves of 30 take the finger from 700 to 400, and the item has to be exactly as far along
    // after every one, ending at 350 - 300 = 50.
    for (int move = 1; move <= 10; ++move) {
        headless::touchMoved(0, {700.0f - 30.0f * static_cast<float>(move), 450.0f});
        headless::step();
        EXPECT_NEAR(itemDrawnAt().x, kItemAt.x - 30.0f * static_cast<float>(move), 0.01f) << move;
    }
    headless::touchEnded(0, {400.0f, 450.0f});
    settle(scroller);
    // The drag alone reaches -300, so anything further left comes from inertia.
    EXPECT_LT(table->getContentOffset().x, -300.0f) << "the strip keeps moving after the release";
    EXPECT_NEAR(itemDrawnAt().x, kItemAt.x + table->getContentOffset().x, 0.01f);

    struct End {
        const char* what;
        float restingOffset;
        float pull;
    };
    // Each pull leads away from the strip: to the right at the left end, up to offset 200, and to
    // the left at the right end, down to -5140 - 200 = -5340.
    const End ends[] = {{"the left end", 0.0f, 200.0f}, {"the right end", -road, -200.0f}};
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        // Sets the resting offset directly, so neither end depends on where the earlier drag or
        // bounce stopped.
        table->setContentOffset({end.restingOffset, 0.0f});
        headless::step();
        headless::touchBegan(0, {480.0f, 450.0f});
        headless::step();
        headless::touchMoved(0, {480.0f + end.pull, 450.0f});
        headless::step();
        EXPECT_NEAR(table->getContentOffset().x, end.restingOffset + end.pull, 0.01f) << "pulled past the end";
        EXPECT_NEAR(itemDrawnAt().x, kItemAt.x + end.restingOffset + end.pull, 0.01f);
        headless::step();
        headless::touchEnded(0, {480.0f + end.pull, 450.0f});
        settle(scroller);
        EXPECT_NEAR(table->getContentOffset().x, end.restingOffset, 0.01f);
        EXPECT_NEAR(itemDrawnAt().x, kItemAt.x + end.restingOffset, 0.01f);
        // The same line as factor * offset - factor * 960, written as one product. At the right
        // end it is the ratio times 960 + 5140 = 6100.
        EXPECT_NEAR(backgroundLeft(), -scroller->getBgFactor() * (960.0f - end.restingOffset), 0.01f);
    }
}

TEST_F(ParallaxScroller, WithoutContentThereIsNoScroller)
{
    // Only the increase is checked, since the counter may already hold earlier assertions.
    const int assertions = engine::assertionCount();
    EXPECT_EQ(CCLayerPara::create({1718, 640}, {6100, 640}, nullptr), nullptr);
    EXPECT_EQ(engine::assertionCount(), assertions + 1);
    const std::vector<std::string> lines = log.lines();
    // Has to hold before lines[0] is read in the next check.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CCLayerParaDelegate can not be NULL!"), std::string::npos) << lines[0];
}

}  // namespace
