/*
 * Shows a long list of rows with cells for the visible ones only, reusing cells that scroll out.
 * reloadData must run first: it measures the rows into _rowStarts, and until then no cells are
 * placed. After that, each move of the container goes through setContentOffset, which clamps the
 * offset and calls refreshVisibleCells to recycle cells outside the view and ask the data source
 * for those missing. Touches on a cell itself come through the press handlers and may end as a tap
 * for the delegate; touches on widgets inside cells come through interceptTouch and can only
 * scroll.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/event/Touch.h"

namespace engine::ui {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    if (!table->init(dataSource, viewSize)) {
        // Not autoreleased yet, so a failed table must be released by hand.
        table->release();
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool TableView::init() {
    if (!Layout::init()) return false;
    _container = Node::create();
    _container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_container);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!init()) return false;
    _dataSource = dataSource;
    setContentSize(viewSize);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_fillOrder == order) return;
    _fillOrder = order;
    if (_measured) {
        // Cleared so that reloadData treats this as a first load and goes to row 0, since the old
        // offset means another place in the new order.
        _measured = false;  // start again from the first row
        reloadData();
    }
}

void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    // The old offset may be out of range for the new size, and a taller view may need more cells.
    if (_measured) setContentOffset(getContentOffset());
}

// Rows

float TableView::rowHeight(ssize_t idx) const {
    const auto i = static_cast<size_t>(idx);
    return _rowStarts[i + 1] - _rowStarts[i];
}

void TableView::measureRows() {
    const ssize_t count = _dataSource ? std::max<ssize_t>(_dataSource->numberOfCellsInTableView(this), 0) : 0;
    // Holds one entry more than there are rows: heights 40, 60 and 50 give 0, 40, 100, 150. The
    // last entry is the total height, and entry i + 1 is where row i ends.
    _rowStarts.assign(1, 0);
    for (ssize_t i = 0; i < count; ++i) {
        const float height = std::max(_dataSource->tableCellSizeForIndex(this, i).height, 0.0f);
        _rowStarts.push_back(_rowStarts.back() + height);
    }
    _container->setContentSize({getContentSize().width, _rowStarts.back()});
}

Vec2 TableView::rowOrigin(ssize_t idx) const {
    const auto i = static_cast<size_t>(idx);
    // With starts 0, 40, 100, 150, top-down row 0 sits at 150 - 40 = 110 and row 2 at 0, as y
    // grows upwards. Bottom-up, row 0 sits at 0.
    const float y =
        _fillOrder == VerticalFillOrder::TOP_DOWN ? _rowStarts.back() - _rowStarts[i + 1] : _rowStarts[i];
    return {0, y};
}

Vec2 TableView::getMinContainerOffset() const {
    const float view = getContentSize().height, content = _container->getContentSize().height;
    // A view of 100 over content of 150 gives -50, which brings the content's top edge to the
    // view's top.
    if (content >= view) return {0, view - content};
    // Short content rests against the end row 0 is filled from.
    return {0, _fillOrder == VerticalFillOrder::TOP_DOWN ? view - content : 0};
}

Vec2 TableView::getMaxContainerOffset() const {
    const float view = getContentSize().height, content = _container->getContentSize().height;
    if (content >= view) return {0, 0};
    // Equal limits mean that short content cannot be scrolled.
    return getMinContainerOffset();
}

void TableView::setContentOffset(const Vec2& offset) {
    const float y = std::clamp(offset.y, getMinContainerOffset().y, getMaxContainerOffset().y);
    _container->setPosition(0, y);
    if (_measured) refreshVisibleCells();
}

std::pair<ssize_t, ssize_t> TableView::visibleRange() const {
    // The view's band in container coordinates: an offset of -50 in a view of 100 covers y from 50
    // to 150.
    const float bottom = -getContentOffset().y, top = bottom + getContentSize().height;
    const auto count = static_cast<ssize_t>(_rowStarts.size()) - 1;
    // If no row is visible the result is {count, 0}; the caller then finds every cell outside the
    // range and places none.
    ssize_t first = count, last = 0;
    for (ssize_t i = 0; i < count; ++i) {
        const float y = rowOrigin(i).y;
        if (y < top && y + rowHeight(i) > bottom) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return {first, last};
}

void TableView::reloadData() {
    // A copy, because recycle removes cells from _cellsUsed during the loop.
    RefVector<TableViewCell> shown(_cellsUsed);
    for (TableViewCell* cell : shown) recycle(cell);
    measureRows();
    const bool firstLoad = !_measured;
    // Must be set before setContentOffset, which places cells only once the rows are measured.
    _measured = true;
    const Vec2 start =
        _fillOrder == VerticalFillOrder::TOP_DOWN ? getMinContainerOffset() : getMaxContainerOffset();
    // A later reload keeps the scroll position, clamped to the new content height.
    setContentOffset(firstLoad ? start : getContentOffset());
}

void TableView::refreshVisibleCells() {
    const auto [first, last] = visibleRange();
    RefVector<TableViewCell> shown(_cellsUsed);
    for (TableViewCell* cell : shown) {
        // A cell whose inner widget is being touched stays even outside the view, so that the
        // widget is not detached in the middle of its touch.
        if ((cell->getIdx() < first || cell->getIdx() >= last) && !holdsTouchedWidget(cell)) recycle(cell);
    }
    for (ssize_t idx = first; idx < last; ++idx) {
        if (!cellAtIndex(idx)) placeCell(idx);
    }
}

void TableView::recycle(TableViewCell* cell) {
    // The list and the container both let go of the cell below; this reference keeps it alive
    // until _cellsFreed has it.
    RefPtr<TableViewCell> keep(cell);
    _cellsUsed.eraseObject(cell);
    _container->removeChild(cell, true);
    cell->reset();
    _cellsFreed.pushBack(cell);
}

void TableView::placeCell(ssize_t idx) {
    RefPtr<TableViewCell> cell = _dataSource ? _dataSource->tableCellAtIndex(this, idx) : nullptr;
    // Without a cell the row stays empty. A cell already in use for another row is refused, as it
    // cannot stand in two places.
    if (!cell || _cellsUsed.contains(cell.get())) return;
    _cellsFreed.eraseObject(cell.get());  // handed back without dequeueCell
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    cell->setPosition(rowOrigin(idx));
    if (cell->getParent() != _container) {
        cell->removeFromParentAndCleanup(false);
        _container->addChild(cell.get());
    }
    // Keeps _cellsUsed ordered by row: with rows 3 and 5 in use, row 4 goes between them.
    size_t at = 0;
    while (at < _cellsUsed.size() && _cellsUsed.at(at)->getIdx() < idx) ++at;
    _cellsUsed.insert(at, cell.get());
}

// Walks up from the touched widget, so it is found at any depth inside the cell. With no touched
// widget the answer is false.
bool TableView::holdsTouchedWidget(const TableViewCell* cell) const {
    for (const Node* node = _touchedWidget.get(); node; node = node->getParent()) {
        if (node == cell) return true;
    }
    return false;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    cell->retain();
    cell->autorelease();  // alive until the data source hands it back
    _cellsFreed.erase(0);
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

TableViewCell* TableView::cellUnder(const Vec2& worldPoint) const {
    const Vec2 local = _container->convertToNodeSpace(worldPoint);
    for (TableViewCell* cell : _cellsUsed) {
        // The test uses the row's full width and measured height, not the cell's own size.
        const Vec2 origin = rowOrigin(cell->getIdx());
        if (Rect{origin, {getContentSize().width, rowHeight(cell->getIdx())}}.containsPoint(local))
            return cell;
    }
    return nullptr;
}

// Touches

void TableView::beginDrag(Touch* touch) {
    _drag.begin(convertToNodeSpace(touch->getLocation()), Director::getInstance()->getElapsedTime());
    // Each move adds the whole travel to this starting offset, so the clamping of one move does
    // not build up in the next.
    _dragBaseOffset = getContentOffset();
}

void TableView::dragTo(Touch* touch) {
    if (!_drag.active) return;
    _drag.moveTo(convertToNodeSpace(touch->getLocation()));
    if (!_drag.scrolling) return;
    // Once the drag is a scroll, the touch can no longer end as a tap.
    _touchedCell.reset();
    setContentOffset({0, _dragBaseOffset.y + _drag.travel().y});
}

void TableView::onPressed(Touch* touch) {
    Layout::onPressed(touch);
    beginDrag(touch);
    _touchedCell = cellUnder(touch->getLocation());
}

void TableView::onDragged(Touch* touch) {
    Layout::onDragged(touch);
    dragTo(touch);
}

void TableView::onReleasedInside(Touch* touch) {
    Layout::onReleasedInside(touch);
    // This clears only the active flag; scrolling keeps its value for the test below.
    _drag.end();
    RefPtr<TableViewCell> touched = std::move(_touchedCell);
    // A tap counts only if the finger lifts over the cell where it started and never became a
    // scroll.
    if (!touched || _drag.scrolling || cellUnder(touch->getLocation()) != touched.get() || !_delegate) return;
    // The delegate may release the table during the call.
    RefPtr<TableView> keepAlive(this);
    _delegate->tableCellTouched(this, touched.get());
}

void TableView::onPressCancelled(Touch* touch) {
    Layout::onPressCancelled(touch);
    _drag.end();
    _touchedCell.reset();
}

bool TableView::interceptTouch(TouchEventType type, Widget* descendant, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            beginDrag(touch);
            _touchedWidget = descendant;
            return false;
        case TouchEventType::MOVED:
            dragTo(touch);
            return _drag.scrolling;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELLED:
            _drag.end();
            _touchedWidget.reset();
            // With the touched widget forgotten, a cell kept only for its sake can now be
            // recycled.
            if (_measured) refreshVisibleCells();
            return false;
    }
    return false;
}

}  // namespace engine::ui
