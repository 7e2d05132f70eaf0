/*
 * Draws shapes and clipped children, runs a frame and inspects the triangles and clip rectangles
 * that reached a recording backend. recordFrames has to come before the frame that is to be
 * examined. The recorder holds the latest frame, not a running total, so an empty list after a
 * second frame means that nothing was drawn. Vertices arrive in world coordinates, and areaOf
 * turns them into areas that can be compared with the shape.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/DrawNode.h"

namespace engine {
namespace {

using testing::RecordingBackend;
using testing::UiTest;

class DrawNodeTest : public UiTest {};

// Sums half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles count twice, which makes the sum too large when a fill overlaps itself. Both arguments
// count triangles, not indices, and the range must lie within the command.
float areaOf(const TrianglesCommand& command, size_t firstTriangle, size_t triangles) {
    float area = 0;
    for (size_t t = firstTriangle; t < firstTriangle + triangles; ++t) {
        const Vec2& a = command.vertices[command.indices[t * 3]].position;
        const Vec2& b = command.vertices[command.indices[t * 3 + 1]].position;
        const Vec2& c = command.vertices[command.indices[t * 3 + 2]].position;
        area += std::abs((b - a).cross(c - a)) / 2;
    }
    return area;
}

TEST_F(DrawNodeTest, PolygonWithBorderIsOneCommandInTheWorldWithFillThenEdgeQuads) {
    RecordingBackend& frames = recordFrames();
    DrawNode* node = DrawNode::create();
    node->setPosition(100, 50);
    node->setOpacity(128);
    scene->addChild(node);
    const Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    node->drawPolygon(square, 4, Color4F{1, 0, 0, 1}, 2, Color4F{0, 0, 1, 1});
    runFrames(1);

    ASSERT_EQ(frames.commands.size(), 1u);
    const TrianglesCommand& command = frames.commands[0];
    EXPECT_EQ(command.texture.get(), nullptr);
    ASSERT_EQ(command.indices.size() / 3, 2u + 4 * 2);  // fill, then two triangles per edge
    // The node's opacity of 128 ends up in the vertex alpha, for the fill and the border alike.
    EXPECT_EQ(command.vertices[command.indices[0]].color, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(command.vertices[command.indices.back()].color, (Color4B{0, 0, 255, 128}));
    EXPECT_FLOAT_EQ(areaOf(command, 0, 2), 100);
    EXPECT_FLOAT_EQ(areaOf(command, 2, 8), 4 * 10 * 2);  // each edge quad: edge length × border width
    // The node's position is already applied, so the fill's corners must lie in x 100..110 and y
    // 50..60.
    for (uint16_t i : {command.indices[0], command.indices[1], command.indices[2]}) {
        const Vec2& p = command.vertices[i].position;
        EXPECT_TRUE(Rect(100, 50, 10, 10).containsPoint(p)) << p.x << "," << p.y;
    }
}

TEST_F(DrawNodeTest, ConcaveOutlineFillsExactlyItsArea) {
    RecordingBackend& frames = recordFrames();
    DrawNode* node = DrawNode::create();
    scene->addChild(node);
    // An L of three unit squares, given clockwise; a fan from the first corner would spill into the notch.
    const Vec2 ell[6] = {{2, 1}, {2, 0}, {0, 0}, {0, 2}, {1, 2}, {1, 1}};
    node->drawSolidPoly(ell, 6, Color4F::WHITE);
    runFrames(1);

    ASSERT_EQ(frames.commands.size(), 1u);
    // Six corners give 6 - 2 = 4 triangles.
    EXPECT_EQ(frames.commands[0].indices.size() / 3, 4u);
    // The fan from the first corner would measure 1 + 2 + 0.5 + 0.5 = 4, so the area tells the two
    // apart even though the triangle count is the same.
    EXPECT_FLOAT_EQ(areaOf(frames.commands[0], 0, 4), 3);
}

TEST_F(DrawNodeTest, ShapesAccumulateUntilClearedAndDegenerateOnesAddNothing) {
    RecordingBackend& frames = recordFrames();
    DrawNode* node = DrawNode::create();
    scene->addChild(node);
    const Vec2 line[3] = {{0, 0}, {1, 1}, {2, 2}};
    // Three points exist, but the count passed is 2.
    node->drawPolygon(line, 2, Color4F::WHITE, 1, Color4F::WHITE);  // fewer than three corners
    node->drawSolidRect({0, 0}, {4, 3}, Color4F::WHITE);
    node->drawDot({5, 5}, 2, Color4F::BLACK);
    node->drawSegment({0, 0}, {10, 0}, 1, Color4F::BLACK);
    node->drawLine({0, 0}, {0, 0}, Color4F::BLACK);  // zero length
    // The rectangle, the dot and the segment; the two degenerate calls are not counted.
    EXPECT_EQ(node->getShapeCount(), 3u);
    runFrames(1);
    ASSERT_EQ(frames.commands.size(), 1u);
    // All the shapes share a single command, so its triangles must add up to the node's own total.
    EXPECT_EQ(frames.commands[0].indices.size() / 3, node->getTriangleCount());

    node->clear();
    runFrames(1);
    EXPECT_TRUE(frames.commands.empty());
}

TEST_F(DrawNodeTest, ClippingNodeClipsItsChildrenToItsRegionInTheWorld) {
    RecordingBackend& frames = recordFrames();
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect{10, 20, 30, 40});
    clip->setPosition(100, 100);
    clip->setScale(2);
    scene->addChild(clip);
    DrawNode* inside = DrawNode::create();
    inside->drawSolidRect({0, 0}, {5, 5}, Color4F::WHITE);
    clip->addChild(inside);
    runFrames(1);
    // One entry sets the region and one lifts it again.
    ASSERT_EQ(frames.clips.size(), 2u);
    // The region is given in the node's space: 100 + 2 * 10 = 120, 100 + 2 * 20 = 140, and the
    // size doubles to 60 by 80.
    EXPECT_EQ(frames.clips[0], (Rect{120, 140, 60, 80}));
    // Recorded when clipping is switched off again; it is a marker, not a region.
    EXPECT_EQ(frames.clips[1], (Rect{-1, -1, -1, -1}));
    EXPECT_EQ(frames.commands.size(), 1u);

    clip->setClippingEnabled(false);
    runFrames(1);
    EXPECT_TRUE(frames.clips.empty());
}

}  // namespace
}  // namespace engine
