#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/ui/DragTracker.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TableViewCell.h"

namespace engine::ui {

class TableView;

// What a TableView shows: how many rows, how big each is, and the row for an index (take a cell
// from `dequeueCell` when there is one, else make one).
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    // Rows of one size need only the second.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size::ZERO; }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A tap on a row: the touch began and ended on it without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

// A vertical list of rows that scrolls under a finger, clipped to its view size. Only the rows in
// sight exist as children (of the container); rows that leave the view wait in a queue for reuse.
// The content offset is the container's position: it stays between the offset that shows the
// first row at the top and the one that shows the last row at the bottom. A touch that strays
// more than a few units scrolls and selects nothing. The data source and the delegate are not
// owned.
class TableView : public Layout {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override;
    bool init(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    TableViewDelegate* getDelegate() const { return _delegate; }
    // Row 0 at the top (the default) or at the bottom.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for everything; keeps the offset where it still fits.
    void reloadData();
    // A cell waiting for reuse, or null.
    TableViewCell* dequeueCell();
    // The row shown for an index, or null when it is out of sight.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    const RefVector<TableViewCell>& getVisibleCells() const { return _cellsUsed; }
    size_t getQueuedCellCount() const { return _cellsFreed.size(); }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    // Clamped to the scroll range.
    void setContentOffset(const Vec2& offset);
    Vec2 getContentOffset() const { return _container->getPosition(); }
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;
    Node* getContainer() const { return _container; }
    bool isDragging() const { return _drag.scrolling; }

    std::string getDescription() const override { return "TableView"; }

    TableView() = default;

protected:
    void onPressed(Touch* touch) override;
    void onDragged(Touch* touch) override;
    void onReleasedInside(Touch* touch) override;
    void onPressCancelled(Touch* touch) override;
    bool interceptTouch(TouchEventType type, Widget* descendant, Touch* touch) override;

private:
    void measureRows();
    Vec2 rowOrigin(ssize_t idx) const;
    float rowHeight(ssize_t idx) const;
    // Rows overlapping the view at the current offset, [first, last); empty when first >= last.
    std::pair<ssize_t, ssize_t> visibleRange() const;
    void refreshVisibleCells();
    void recycle(TableViewCell* cell);
    void placeCell(ssize_t idx);
    TableViewCell* cellUnder(const Vec2& worldPoint) const;
    void beginDrag(Touch* touch);
    void dragTo(Touch* touch);
    bool holdsTouchedWidget(const TableViewCell* cell) const;

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
    Node* _container = nullptr;  // child; its position is the content offset
    std::vector<float>
        _rowStarts;  // distance of each row's leading edge from the content's start; one extra at the end
    RefVector<TableViewCell> _cellsUsed;   // in sight, by index
    RefVector<TableViewCell> _cellsFreed;  // waiting for reuse
    bool _measured = false;

    DragTracker _drag;
    Vec2 _dragBaseOffset;
    RefPtr<TableViewCell> _touchedCell;
    // A widget in a row whose touch we scroll with: its row stays until the touch ends, because
    // the touch reaches us through that widget's listener, which leaving the stage would silence.
    RefPtr<Widget> _touchedWidget;
};

}  // namespace engine::ui
