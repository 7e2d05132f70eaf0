#pragma once

#include <sys/types.h>

#include "engine/scene/Node.h"

namespace engine::ui {

// One row of a TableView. Rows that scroll out of sight are kept for reuse: `reset` forgets the
// index, and the data source gets the cell back from `TableView::dequeueCell`.
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create() { return createAutoreleased<TableViewCell>(); }

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    virtual void reset() { _idx = INVALID_INDEX; }

    std::string getDescription() const override { return "TableViewCell"; }

    TableViewCell() = default;

private:
    ssize_t _idx = INVALID_INDEX;
};

}  // namespace engine::ui
