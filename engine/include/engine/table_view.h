// A horizontal scroll view whose content is a row of cells asked from a data source; only cells in view exist.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scroll_view.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

class TableView;

// One cell of a table view: a node that knows which index it shows.
class TableViewCell : public Node {
public:
    static constexpr std::size_t INVALID_INDEX = std::numeric_limits<std::size_t>::max();

    static TableViewCell* create();

    std::size_t getIdx() const { return index_; }
    void setIdx(std::size_t index) { index_ = index; }
    // Forgets the index; the table view does this when the cell leaves the view.
    void reset() { index_ = INVALID_INDEX; }

private:
    std::size_t index_ = INVALID_INDEX;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::size_t numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, std::size_t index) = 0;
    // The cell for an index coming into view: one from the table's reuse queue (dequeueCell) or a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, std::size_t index) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

class TableView : public ScrollView {
public:
    // Cells are asked for at the first reloadData.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);

    // Cells run left to right; another direction is a logged no-op.
    void setDirection(Direction direction) override;

    // Neither is owned.
    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }

    // Asks the data source again for the number and sizes of the cells and for every cell in view; the
    // cells shown before go to the reuse queue first.
    void reloadData();
    // A cell that left the view, handed over to the caller (autoreleased), or null when none is waiting.
    TableViewCell* dequeueCell();
    // The cell showing the index, when that index is in view.
    TableViewCell* cellAtIndex(std::size_t index) const;
    std::size_t getCellCount() const { return cellSizes_.size(); }

    // The cells waiting in the reuse queue belong to the table too: they are cleaned up with it.
    void cleanup() override;

protected:
    void onContentOffsetChanged() override;
    void onTapped(const Touch* touch) override;

private:
    void updateCellsInView();
    void recycle(TableViewCell* cell);
    void showCell(std::size_t index);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::vector<Size> cellSizes_;
    // Left edge of each cell, and the right end of the row last.
    std::vector<float> cellStarts_{0.0f};
    // Cells in view, by index; children of the container.
    std::vector<TableViewCell*> cellsInUse_;
    // Cells that left the view.
    std::vector<Retained<TableViewCell>> freeCells_;
    bool reloading_ = false;
};

}  // namespace engine
