/*
 * Lets a one-cell horizontal table view do the scrolling and derives all other movement from it.
 * The cell holds the parallax node, which carries the delegate's background and an empty tracking
 * layer. The items sit outside the table view, in a layer that update moves each frame to wherever
 * the tracking layer has got to. The delegate and both sizes must be set before init, which uses
 * them at once.
 */
#include "utils/comp/CCLayerPara.h"

#include "engine/director.h"
#include "engine/log.h"

#include <new>

namespace {

constexpr int kSelsZ = 1000;
constexpr int kTrackZ = 1;

}  // namespace

CCLayerPara* CCLayerPara::create(const engine::Size& bgSize, const engine::Size& selsSize,
                                 CCLayerParaDelegate* delegate)
{
    ENGINE_ASSERT(delegate != nullptr, "CCLayerParaDelegate can not be NULL!");
    if (delegate == nullptr) {
        return nullptr;
    }
    auto* scroller = new (std::nothrow) CCLayerPara();
    if (scroller == nullptr) {
        return nullptr;
    }
    scroller->autorelease();
    scroller->setDelegate(delegate);
    scroller->setBgSize(bgSize);
    scroller->setSelsSize(selsSize);
    scroller->init();
    return scroller;
}

bool CCLayerPara::init()
{
    if (!Layer::init()) {
        return false;
    }
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    parallaxNode.reset(engine::ParallaxNode::create());
    selsLayer = engine::Layer::create();
    trackLayer = engine::Layer::create();
    addChild(selsLayer, kSelsZ);
    // Must come before addBgs, which is handed the computed bgFactor.
    _calFactors();
    delegate->addBgs(parallaxNode.get(), bgFactor);
    delegate->addSels(selsLayer);
    parallaxNode->addChild(trackLayer, kTrackZ, engine::Vec2(selsFactor, 0.0f), engine::Vec2(0.0f, 0.0f));

    tableView = engine::TableView::create(this, design);
    tableView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    tableView->setPosition(0.0f, 0.0f);
    tableView->setDelegate(this);
    addChild(tableView);
    tableView->reloadData();
    scheduleUpdate();
    return true;
}

void CCLayerPara::_calFactors()
{
    const float width = engine::Director::getInstance()->getWinSize().width;
    selsFactor = 1.0f;
    // A 1200 wide background on a 960 wide screen with a 2040 wide strip gives 240 / 3000 = 0.08,
    // so 100 units of scroll shift the background by 8.
    bgFactor = selsFactor * (bgSize.width - width) / (selsSize.width + width);
    engine::log("bg factor:%f, sels factor:%f", bgFactor, selsFactor);
}

void CCLayerPara::update(float)
{
    // The tracking layer has no content; its world position only reports how far the table view
    // has carried the parallax node.
    const engine::Vec2 tracked = trackLayer->convertToWorldSpace(trackLayer->getPosition());
    selsLayer->setPosition(tracked.x * selsFactor, tracked.y);
}

std::size_t CCLayerPara::numberOfCellsInTableView(engine::TableView*)
{
    return 1;
}

engine::Size CCLayerPara::tableCellSizeForIndex(engine::TableView*, std::size_t)
{
    return selsSize;
}

engine::TableViewCell* CCLayerPara::tableCellAtIndex(engine::TableView* table, std::size_t)
{
    // A recycled cell already carries the parallax node, so it is attached only to a newly made
    // one.
    if (engine::TableViewCell* reused = table->dequeueCell()) {
        return reused;
    }
    engine::TableViewCell* cell = engine::TableViewCell::create();
    cell->addChild(parallaxNode.get());
    return cell;
}

void CCLayerPara::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void CCLayerPara::scrollViewDidScroll(engine::ScrollView*) {}

void CCLayerPara::scrollViewDidZoom(engine::ScrollView*) {}
