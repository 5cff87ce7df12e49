#include "engine/table_view.h"

#include "engine/log.h"
#include "engine/touch.h"

#include <algorithm>

namespace engine {

TableViewCell* TableViewCell::create()
{
    return createWithInit<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    return createWith<TableView>([&](TableView& table) { return table.initWithViewSize(dataSource, viewSize); });
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!ScrollView::initWithViewSize(viewSize)) {
        return false;
    }
    dataSource_ = dataSource;
    return true;
}

void TableView::setDirection(Direction direction)
{
    if (direction != Direction::HORIZONTAL) {
        log("TableView::setDirection: a table view lays its cells out left to right only");
        return;
    }
    ScrollView::setDirection(direction);
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::reloadData()
{
    // Holds off onContentOffsetChanged during the rebuild, when the sizes and starts may not match
    // yet. The single update at the end catches up.
    reloading_ = true;
    while (!cellsInUse_.empty()) {
        recycle(cellsInUse_.back());
        cellsInUse_.pop_back();
    }
    cellSizes_.clear();
    // There is one start more than there are cells: widths 50, 80 and 30 give 0, 50, 130, 160. The
    // last entry is the total width, and each cell's right end is the next start.
    cellStarts_.assign(1, 0.0f);
    const std::size_t count = dataSource_ != nullptr ? dataSource_->numberOfCellsInTableView(this) : 0;
    for (std::size_t index = 0; index < count; ++index) {
        const Size size = dataSource_->tableCellSizeForIndex(this, index);
        cellSizes_.push_back(size);
        cellStarts_.push_back(cellStarts_.back() + size.width);
    }
    setContainerSize(Size(cellStarts_.back(), getViewSize().height));
    reloading_ = false;
    updateCellsInView();
}

TableViewCell* TableView::dequeueCell()
{
    if (freeCells_.empty()) {
        return nullptr;
    }
    Retained<TableViewCell> cell = std::move(freeCells_.front());
    freeCells_.erase(freeCells_.begin());
    TableViewCell* handedOver = cell.get();
    // The queue's reference goes to the pool; the container takes its own when the cell is shown.
    cell.releaseThroughPool();
    return handedOver;
}

// Null also means that the index exists but is not shown at present.
TableViewCell* TableView::cellAtIndex(std::size_t index) const
{
    auto it = std::lower_bound(cellsInUse_.begin(), cellsInUse_.end(), index,
                               [](const TableViewCell* cell, std::size_t wanted) { return cell->getIdx() < wanted; });
    return it != cellsInUse_.end() && (*it)->getIdx() == index ? *it : nullptr;
}

void TableView::cleanup()
{
    ScrollView::cleanup();
    for (const Retained<TableViewCell>& cell : freeCells_) {
        cell->cleanup();
    }
}

void TableView::onContentOffsetChanged()
{
    if (!reloading_) {
        updateCellsInView();
    }
}

void TableView::recycle(TableViewCell* cell)
{
    Retained<TableViewCell> waiting(cell);
    // Kept without cleanup, so that a reused cell's actions, schedules and listeners still work.
    getContainer()->removeChild(cell, false);
    cell->reset();
    freeCells_.push_back(std::move(waiting));
}

void TableView::updateCellsInView()
{
    // Scrolling right makes the offset negative: an offset of -120 in a view 100 wide shows the
    // stretch from 120 to 220.
    const float left = -getContentOffset().x;
    const float right = left + getViewSize().width;
    auto inView = [&](std::size_t index) { return cellStarts_[index] < right && cellStarts_[index + 1] > left; };

    std::vector<TableViewCell*> kept;
    for (TableViewCell* cell : cellsInUse_) {
        // The bound is tested first, because inView reads the starts at the index and one past it.
        // Survivors keep their order, so the list stays sorted.
        if (cell->getIdx() < cellSizes_.size() && inView(cell->getIdx())) {
            kept.push_back(cell);
        } else {
            recycle(cell);
        }
    }
    cellsInUse_ = std::move(kept);

    const std::size_t count = cellSizes_.size();
    if (count == 0) {
        return;
    }
    // The first cell whose right end lies past the view's left edge, then every one that starts before
    // the right edge.
    auto firstPast = std::upper_bound(cellStarts_.begin() + 1, cellStarts_.end(), left);
    // With starts 0, 50, 130, 160 and left = 60, the search stops at 130, position 2, so the loop
    // begins with cell 1, which spans 50 to 130. If left is past the end, index equals count and
    // nothing is shown.
    for (std::size_t index = static_cast<std::size_t>(firstPast - cellStarts_.begin()) - 1;
         index < count && cellStarts_[index] < right; ++index) {
        if (inView(index) && cellAtIndex(index) == nullptr) {
            showCell(index);
        }
    }
}

void TableView::showCell(std::size_t index)
{
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, index);
    if (cell == nullptr) {
        log("TableView: the data source gave no cell for index %zu", index);
        return;
    }
    if (cell->getParent() != nullptr) {
        log("TableView: the cell for index %zu is already in use", index);
        return;
    }
    cell->setIdx(index);
    cell->setPosition(Vec2(cellStarts_[index], 0.0f));
    getContainer()->addChild(cell);
    // A waiting cell given back without dequeueCell leaves the queue now that the container holds it.
    if (auto waiting = std::find(freeCells_.begin(), freeCells_.end(), cell); waiting != freeCells_.end()) {
        freeCells_.erase(waiting);
    }
    auto at = std::lower_bound(cellsInUse_.begin(), cellsInUse_.end(), index,
                               [](const TableViewCell* used, std::size_t wanted) { return used->getIdx() < wanted; });
    cellsInUse_.insert(at, cell);
}

void TableView::onTapped(const Touch* touch)
{
    if (tableDelegate_ == nullptr) {
        return;
    }
    // In the container's own space the scroll offset is already accounted for, so x compares
    // directly with the starts.
    const std::optional<Vec2> point = getContainer()->tryConvertToNodeSpace(touch->getLocation());
    if (!point || point->x < 0.0f || point->x >= cellStarts_.back()) {
        return;
    }
    // A tap on a border belongs to the cell on its right: with starts 0, 50, 130, x = 50 finds 130
    // at position 2, hence cell 1. The range check above ensures that a start past x exists.
    auto after = std::upper_bound(cellStarts_.begin() + 1, cellStarts_.end(), point->x);
    const std::size_t index = static_cast<std::size_t>(after - cellStarts_.begin()) - 1;
    TableViewCell* cell = cellAtIndex(index);
    if (cell != nullptr && point->y >= 0.0f && point->y <= cellSizes_[index].height) {
        tableDelegate_->tableCellTouched(this, cell);
    }
}

}  // namespace engine
