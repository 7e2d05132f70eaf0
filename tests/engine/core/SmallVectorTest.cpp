// The inline-first vector draw commands keep their corners in.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/SmallVector.h"

namespace engine {
namespace {

using Small = SmallVector<int, 4>;

std::vector<int> contents(const Small& v) { return {v.begin(), v.end()}; }

TEST(SmallVector, KeepsItsValuesInlineAndOnTheHeapAlikeThroughCopiesAndMoves) {
    // The inline capacity is 4, so these counts cover empty, partly filled, exactly full, the
    // first element too many, and far past the inline room.
    for (int count : {0, 3, 4, 5, 40}) {
        Small v;
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            v.push_back(i * 7);
            expected.push_back(i * 7);
        }
        EXPECT_EQ(contents(v), expected) << count;
        Small copy(v);
        EXPECT_EQ(contents(copy), expected) << count;
        Small moved(std::move(copy));
        EXPECT_EQ(contents(moved), expected) << count;
        EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from vector is empty by contract
        // Starts with two elements so that both assignments below have to replace old contents
        // instead of filling an empty vector.
        Small assigned = {1, 2};
        assigned = moved;
        EXPECT_EQ(contents(assigned), expected) << count;
        assigned = std::move(moved);
        EXPECT_EQ(contents(assigned), expected) << count;
    }
}

TEST(SmallVector, AppendsFromListsRangesAndItsOwnElements) {
    Small v = {1, 2, 3};
    v.insert(v.end(), {4, 5, 6});
    const std::vector<int> more = {7, 8};
    v.insert(v.end(), more.begin(), more.end());
    for (int i = 0; i < 20; ++i) v.push_back(v[0]);  // an element of its own, while it grows
    // 3 from the list, 3 and 2 from the two inserts and 20 from the loop make 28. Index 7 is the
    // last inserted value, and the back is a copy of v[0].
    EXPECT_EQ(v.size(), 28u);
    EXPECT_EQ(v[7], 8);
    EXPECT_EQ(v.back(), 1);
    v = std::vector<int>{9, 9};
    EXPECT_EQ(contents(v), (std::vector<int>{9, 9}));
    // Growing from 2 to 4 keeps the old elements and sets the new ones to zero.
    v.resize(4);
    EXPECT_EQ(contents(v), (std::vector<int>{9, 9, 0, 0}));
}

}  // namespace
}  // namespace engine
