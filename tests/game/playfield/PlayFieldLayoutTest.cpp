/*
 * Checks the honeycomb the play field builds and the colours it draws for it. A test starts a
 * field with 95 eggs, or with 0 for an empty grid, then compares what the probe reads with
 * positions worked out here from the egg's own width and height. Nothing depends on the size of
 * the pictures that way. Even rows hold nine eggs and odd rows ten, shifted half an egg to the
 * left, so 95 eggs make five pairs of 19.
 */
#include <map>

#include "PlayFieldTestSupport.h"

namespace game::testing {
namespace {

class PlayFieldLayout : public PlayFieldTest {};

TEST_F(PlayFieldLayout, ClassicEasyLaysOutTenRowsOfThreeColours) {
    start(SKILL_EASY, 95);
    const float w = static_cast<float>(probe->eggWidth()), h = static_cast<float>(probe->eggHeight());
    ASSERT_GT(w, 0);
    EXPECT_EQ(probe->rowsLaid(), 10);
    EXPECT_EQ(probe->allEggs().size(), 95u + 3u);  // and the launcher
    EXPECT_FLOAT_EQ(probe->gridLeftX(), 1.1f * w);
    EXPECT_FLOAT_EQ(probe->collisionDiameter(), w);
    int serial = 0, row = 0, column = 0;
    for (engine::Sprite* egg : probe->allEggs()) {
        // The three launcher eggs are in the same list but hang from another batch; counting them
        // would shift the serials and the columns.
        if (egg->getParent() != probe->eggBatch()) continue;
        ++serial;
        EXPECT_EQ(egg->getTag(), serial);
        EXPECT_EQ(egg->getLocalZOrder(), -serial);
        const float firstX = row % 2 == 0 ? 1.1f * w : 0.6f * w;
        EXPECT_FLOAT_EQ(egg->getPositionX(), firstX + static_cast<float>(column) * w) << serial;
        EXPECT_FLOAT_EQ(egg->getPositionY(), 240 + 0.5f * h + static_cast<float>(row) * 0.9f * h) << serial;
        const int colour = colorOfCode(eggColorCode(egg));
        EXPECT_GE(colour, 1);
        EXPECT_LE(colour, 3);
        ASSERT_NE(egg->getChildByTag(PlayFieldLayer::TAG_REST_MARK), nullptr);
        EXPECT_FALSE(egg->getChildByTag(PlayFieldLayer::TAG_REST_MARK)->isVisible());
        // A full row moves the expected place to the next one: nine eggs after an even row, ten
        // after an odd one.
        if (++column == (row % 2 == 0 ? 9 : 10)) {
            ++row;
            column = 0;
        }
    }
    EXPECT_EQ(serial, 95);
    EXPECT_FLOAT_EQ(probe->anchorLineY(), std::trunc(240 + 0.5f * h));
    EXPECT_FLOAT_EQ(probe->topEggY(), std::trunc(240 + 0.5f * h + 9 * 0.9f * h));
    expectInvariants();
}

TEST_F(PlayFieldLayout, ClassicColourDrawFavoursTheLastColour) {
    start(SKILL_EASY, 0);
    std::map<int, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[field->drawEggColor()];
    // Also proves that no fourth colour was drawn, before counts[] below could add a missing key.
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[1] / double(draws), 1.0 / 6, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts[3] / double(draws), 1.0 / 2, 0.01);
}

TEST_F(PlayFieldLayout, NewRowGoesOnePitchAboveTheTopRow) {
    start(SKILL_HARD, 95);
    const float w = static_cast<float>(probe->eggWidth()), h = static_cast<float>(probe->eggHeight());
    const size_t before = probe->allEggs().size();
    const int serial = probe->eggSerial();
    // A copy, since topEggY() returns a reference and the new row may change the member.
    const float top = probe->topEggY();
    field->addOneRow();  // index 10, even: nine eggs
    EXPECT_EQ(probe->rowsLaid(), 11);
    ASSERT_EQ(probe->allEggs().size(), before + 9);
    EXPECT_EQ(probe->eggSerial(), serial + 9);
    for (int j = 0; j < 9; ++j) {
        engine::Sprite* egg = probe->allEggs().at(before + static_cast<size_t>(j));
        EXPECT_EQ(egg->getTag(), serial + 1 + j);
        EXPECT_FLOAT_EQ(egg->getPositionX(), std::trunc(1.1f * w + static_cast<float>(j) * w));
        EXPECT_FLOAT_EQ(egg->getPositionY(), std::trunc(top + 0.9f * h));
        EXPECT_LE(colorOfCode(eggColorCode(egg)), 6);
    }
    expectInvariants();
}

TEST_F(PlayFieldLayout, ColourListsIgnoreCodesAndEggsTheyDoNotKnow) {
    start(SKILL_EASY, 0);
    engine::Sprite* egg = field->put(2, 0, 0);
    EXPECT_TRUE(field->getOneColorArrEgg(-30).empty());
    // Counted before both removals, so that neither the unlisted sprite nor the code -40 may
    // change the list.
    const size_t listed = field->getOneColorArrEgg(-12).size();
    auto* stranger = engine::Sprite::create();
    field->removeEggFromOneColorStyleArray(stranger, -12);
    field->removeEggFromOneColorStyleArray(egg, -40);
    EXPECT_EQ(field->getOneColorArrEgg(-12).size(), listed);
    expectInvariants();
}

}  // namespace
}  // namespace game::testing
