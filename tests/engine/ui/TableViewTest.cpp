/*
 * Tests a table that shows ten rows through a window two and a half rows high. The fixture is both
 * data source and delegate: the table asks it for cells, which it takes from the reuse queue
 * first, and tells it which row was tapped. Content is 400 high in a view of 100, so the offset
 * runs from -300 at the top row to 0 at the last one. Row i starts at 360 - 40 * i in the
 * container, and adding 100 and the offset gives its y on screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"

namespace engine {
namespace {

using testing::UiTest;
using ui::TableView;
using ui::TableViewCell;

// Ten 40-unit rows in a 200 × 100 view whose lower-left corner is at (50, 100).
class TableViewTest : public UiTest, public ui::TableViewDataSource, public ui::TableViewDelegate {
protected:
    void SetUp() override {
        UiTest::SetUp();
        table = TableView::create(this, {200, 100});
        table->setDelegate(this);
        table->setPosition(50, 100);
        scene->addChild(table);
        table->reloadData();
    }

    ssize_t numberOfCellsInTableView(TableView*) override { return 10; }
    Size cellSizeForTable(TableView*) override { return {200, 40}; }
    TableViewCell* tableCellAtIndex(TableView* view, ssize_t) override {
        // A cell the table has given up is used again before a new one is made. Only new ones are
        // counted, so cellsMade shows whether reuse works.
        TableViewCell* cell = view->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++cellsMade;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    std::vector<ssize_t> visibleIndices() const {
        std::vector<ssize_t> indices;
        for (TableViewCell* cell : table->getVisibleCells()) {
            // Also checks that a cell listed as visible really hangs in the container.
            EXPECT_EQ(cell->getParent(), table->getContainer());
            indices.push_back(cell->getIdx());
        }
        return indices;
    }

    TableView* table = nullptr;
    int cellsMade = 0;
    std::vector<ssize_t> touched;
};

TEST_F(TableViewTest, StartsAtTheTopWithOnlyTheRowsInSight) {
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, -300}));
    // The window covers content y 100 to 200 above the view's corner: row 0 spans 160..200 on
    // screen, row 1 120..160 and row 2 80..120, cut off at 100.
    EXPECT_EQ(visibleIndices(), (std::vector<ssize_t>{0, 1, 2}));
    EXPECT_EQ(cellsMade, 3);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), (Vec2{0, 360}));  // row 0 at the top
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
}

TEST_F(TableViewTest, TapSelectsTheRowUnderTheFingerTopDown) {
    struct Case {
        std::vector<Vec2> path;
        std::vector<ssize_t> touched;
    };
    const Case cases[] = {
        {{{100, 199}}, {0}},
        {{{100, 161}}, {0}},
        {{{100, 159}}, {1}},
        {{{100, 105}}, {2}},
        {{{100, 190}, {104, 195}}, {0}},             // a wobble is still a tap
        {{{100, 190}, {100, 150}}, {}},              // scrolled: no selection
        {{{100, 95}}, {}},                           // below the view, where row 2 is clipped away
        {{{100, 170}, {100, 130}, {100, 170}}, {}},  // scrolled and back: still no selection
    };
    for (const Case& c : cases) {
        touched.clear();
        // An earlier case may have scrolled, and the expected rows hold just for the top offset.
        table->setContentOffset({0, -300});
        drag(c.path);
        EXPECT_EQ(touched, c.touched) << "from y " << c.path.front().y;
    }
}

TEST_F(TableViewTest, DragScrollsWithinTheEndsAndReusesCells) {
    drag(line({100, 110}, {100, 190}, 4));  // content up by 80
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, -220}));
    // The window now covers content y 220 to 320. Row 1 starts exactly at 320 and so counts as out
    // of sight.
    EXPECT_EQ(visibleIndices(), (std::vector<ssize_t>{2, 3, 4}));
    EXPECT_EQ(cellsMade, 3);  // rows 3 and 4 took the cells of rows 0 and 1
    EXPECT_EQ(table->cellAtIndex(4)->getPosition(), (Vec2{0, 200}));

    drag(line({100, 110}, {100, 190}, 4));
    drag(line({100, 110}, {100, 190}, 4));
    drag(line({100, 110}, {100, 190}, 4));
    // Three more drags would reach -220 + 240 = 20; the offset stops at 0.
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, 0}));  // the last row rests at the bottom
    EXPECT_EQ(visibleIndices(), (std::vector<ssize_t>{7, 8, 9}));

    drag(line({100, 190}, {100, 110}, 4));
    drag(line({100, 190}, {100, 110}, 4));
    drag(line({100, 190}, {100, 110}, 4));
    drag(line({100, 190}, {100, 110}, 4));
    drag(line({100, 190}, {100, 110}, 4));
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, -300}));
    EXPECT_TRUE(touched.empty());
    // A window of 100 can cut across four rows of 40 at most, as at offset -270, so four cells are
    // enough for any scroll.
    EXPECT_LE(cellsMade, 4);
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetAndAButtonInARowCancelsWhenDraggedOver) {
    table->setContentOffset({0, -270});
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, -270}));
    EXPECT_EQ(visibleIndices(), (std::vector<ssize_t>{0, 1, 2, 3}));

    makePicture("row_btn.png", 40, 20);
    ui::Button* button = ui::Button::create("row_btn.png");
    button->setPosition(100, 20);
    table->cellAtIndex(1)->addChild(button);  // world centre (150, 100 - 270 + 320 + 20) = (150, 170)
    std::vector<int> events;
    button->addTouchEventListener(
        [&](Ref*, ui::Widget::TouchEventType type) { events.push_back(static_cast<int>(type)); });
    drag(line({150, 170}, {150, 110}, 3));
    // The first move is 20 units, enough for the table to take the touch over: the button gets a
    // press and a cancel, with no release.
    EXPECT_EQ(events, (std::vector<int>{0, 3}));
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, -300}));
}

TEST_F(TableViewTest, RowWhoseButtonIsDraggedStaysUntilTheTouchEndsSoTheScrollGoesOn) {
    makePicture("row_btn.png", 40, 20);
    ui::Button* button = ui::Button::create("row_btn.png");
    button->setPosition(100, 0);
    TableViewCell* row = table->cellAtIndex(0);  // world y 160..200; the button at 150..170
    row->addChild(button);

    down({150, 152});
    runFrames(1);
    // The row leaves the view at 199, comes back at 120 and leaves again, all within one touch
    // that began on its button.
    for (float y : {170.f, 199.f, 120.f, 199.f}) {
        move({150, y});
        runFrames(1);
    }
    // The offset follows the whole distance from the touch down: 199 - 152 = 47, and -300 + 47 =
    // -253. Adding each step to an offset held at -300 would give -221 instead.
    EXPECT_EQ(table->getContentOffset(), (Vec2{0, -253}));
    EXPECT_EQ(table->cellAtIndex(0), row);  // out of sight, still held by the touch
    up({150, 199});
    runFrames(1);
    // Once the finger is up nothing holds the row, and the table takes it out of the container.
    EXPECT_EQ(row->getParent(), nullptr);
    EXPECT_EQ(visibleIndices(), (std::vector<ssize_t>{1, 2, 3}));
}

}  // namespace
}  // namespace engine
