/*
 * Checks that an egg grid keeps its full list, its per-colour lists and the batch node in step.
 * The fixture's egg() puts each sprite into both the batch and the grid; a test then changes one
 * side and asks checkInvariants, through fault(), what no longer agrees. A colour is held as a
 * negative code in the z-order of the egg's first child, so the child must be attached before the
 * egg is added to the grid. The last test reads the grid back as JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/playfield/EggGrid.h"

namespace {

// A hand-laid grid: eggs are bare sprites whose first child carries the colour code, in a stand-in
// batch node; no director, no pictures.
class EggGridTest : public ::testing::Test {
protected:
    // The grid lets go of its eggs first, then the batch is released, and the pool is drained
    // last.
    void TearDown() override {
        grid.clear();
        batch.reset();
        engine::AutoreleasePool::shared().drain();
    }
    // The tag serves as the serial number that the fault messages and the dump show.
    engine::Sprite* egg(int color, int serial) {
        engine::Sprite* e = engine::Sprite::create();
        e->addChild(engine::Sprite::create(), eggcode::codeOfColor(color), 1);
        e->setTag(serial);
        batch->addChild(e);
        grid.add(e);
        return e;
    }
    // Gives an empty string when all checks hold, otherwise the reason, so a failed comparison
    // prints the fault itself.
    std::string fault(const EggGrid::Holders& holders) const {
        std::string why;
        return grid.checkInvariants(holders, &why) ? "" : why;
    }
    // Only the batch is filled in; tests set the other members when they need them.
    EggGrid::Holders holders() const {
        EggGrid::Holders h;
        h.gridBatch = batch.get();
        return h;
    }

    engine::RefPtr<engine::Node> batch = engine::Node::create();
    EggGrid grid;
};

TEST(EggCode, ColourSlotsCoverTheSeventeenCodesOnly) {
    struct Case {
        int code, slot, color;
    };
    // The slot is -11 minus the code and the colour is one more: -27 gives slot 16 and colour 17.
    // The neighbours -10 and -28 fall just outside, giving slot -1 and colour 0.
    for (const Case c : {Case{-11, 0, 1}, {-12, 1, 2}, {-27, 16, 17}, {-10, -1, 0}, {-28, -1, 0}, {-30, -1, 0}, {0, -1, 0}}) {
        EXPECT_EQ(eggcode::colorSlot(c.code), c.slot) << c.code;
        EXPECT_EQ(colorOfCode(c.code), c.color) << c.code;
    }
    for (int color = 1; color <= eggcode::COLOR_COUNT_MAX; ++color)
        EXPECT_EQ(colorOfCode(eggcode::codeOfColor(color)), color);
}

TEST_F(EggGridTest, AnEggIsListedInItsColourAndLeavesBothListsTogether) {
    engine::Sprite* a = egg(2, 1);
    engine::Sprite* b = egg(2, 2);
    engine::Sprite* c = egg(5, 3);
    // Colour 2 has code -12 and colour 5 has -15; within a list eggs stay in the order they were
    // added.
    EXPECT_EQ(grid.ofCode(-12).items(), (std::vector<engine::Sprite*>{a, b}));
    EXPECT_EQ(grid.ofCode(-15).items(), std::vector<engine::Sprite*>{c});
    EXPECT_TRUE(grid.ofCode(eggcode::NO_COLOR).empty());
    EXPECT_EQ(fault(holders()), "");

    // This reference keeps the egg alive for the checks after it leaves its parent. Leaving both
    // the grid and the batch is needed, since an egg in only one of them is a fault.
    engine::RefPtr<engine::Sprite> keep(a);
    grid.remove(a);
    a->removeFromParent();
    EXPECT_FALSE(grid.contains(a));
    EXPECT_EQ(grid.ofCode(-12).items(), std::vector<engine::Sprite*>{b});
    EXPECT_EQ(fault(holders()), "");

    // Codes without colour and eggs a list does not hold change nothing.
    grid.removeFromColorList(c, -40);
    grid.removeFromColorList(engine::Sprite::create(), -15);
    grid.addToColorList(c, eggcode::NO_COLOR);
    EXPECT_EQ(grid.ofCode(-15).size(), 1u);
    EXPECT_EQ(fault(holders()), "");
}

TEST_F(EggGridTest, TheChecksNameTheFirstFault) {
    engine::Sprite* a = egg(1, 7);
    egg(3, 8);
    EXPECT_EQ(fault(holders()), "");

    grid.addToColorList(a, -13);  // in a second colour list
    // The message counts slots, not colours: -13 is slot 2, while the egg's own colour 1 is slot
    // 0.
    EXPECT_EQ(fault(holders()), "egg 7 is 1 times in colour list 2");
    grid.removeFromColorList(a, -13);

    a->getChildren().front()->setLocalZOrder(-12);  // the sprite's colour changed behind the lists
    // With code -12 the egg belongs in slot 1 but is still listed in slot 0, and that leftover
    // entry is what gets named.
    EXPECT_EQ(fault(holders()), "egg 7 is 1 times in colour list 0");
    a->getChildren().front()->setLocalZOrder(-11);

    engine::Sprite* stray = engine::Sprite::create();
    stray->setTag(9);
    batch->addChild(stray);
    EXPECT_EQ(fault(holders()), "grid egg 9 is not listed");
    stray->removeFromParent();

    EggList breaking;
    breaking.pushBack(stray);
    // Each case starts from fresh holders, so the break-list fault cannot hide the one about the
    // touched egg.
    EggGrid::Holders h = holders();
    h.breaking = &breaking;
    EXPECT_EQ(fault(h), "break list holds egg 9 out of play");
    h = holders();
    h.touched = stray;
    EXPECT_EQ(fault(h), "the touched egg is out of play");

    engine::RefPtr<engine::Sprite> keep(a);
    // The reverse of the stray egg above: this one is in the lists but has no batch.
    a->removeFromParent();
    EXPECT_EQ(fault(holders()), "egg 7 is listed but not in a batch");
}

TEST_F(EggGridTest, TheDumpListsEveryEggInOrder) {
    egg(4, 11)->setPosition(10, 20);
    engine::Sprite* queued = egg(2, 12);
    EggList queue;
    queue.pushBack(queued);
    // The queue and the flying egg are passed in by the caller. The second egg is given as both,
    // so its two flags are set while the first egg's queue flag stays false.
    const Json::Value eggs = grid.dumpEggs(queue, queued, 5);
    ASSERT_EQ(eggs.size(), 2u);
    EXPECT_EQ(eggs[0]["serial"].asInt(), 11);
    EXPECT_EQ(eggs[0]["color"].asInt(), 4);
    EXPECT_EQ(eggs[0]["x"].asFloat(), 10);
    EXPECT_EQ(eggs[0]["dynamite"].asInt(), 1);
    EXPECT_FALSE(eggs[0]["inQueue"].asBool());
    EXPECT_TRUE(eggs[1]["inQueue"].asBool());
    EXPECT_TRUE(eggs[1]["flying"].asBool());
}

}  // namespace
