/*
 * Checks how nodes map points between their own space and the world, and how they box, order, tint
 * and drop their children. Each test builds a small tree of its own and reads the results straight
 * from the getters, without attaching it to a scene or running a frame. That is why the ordering
 * test has to call sortAllChildren itself before it looks at the children.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::EngineTest;

// Rotation goes through float trigonometry, so exact comparison would fail. The label tells which
// component was off.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

class NodeTransform : public EngineTest {};

TEST_F(NodeTransform, WorldAndNodeSpaceWithAnchorScaleRotationAndMovedParent) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    // In the node's own units the anchor is (0.5 * 40, 0.5 * 20) = (20,10), the point the
    // conversions below start from. In the world it lands at (100 + 10, 50 + 10) = (110,60).
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setScale(2);
    child->setRotation(90);  // clockwise: the node's +x axis points down the screen
    parent->addChild(child);

    // The anchor sits at the position.
    expectNear(child->convertToWorldSpace({20, 10}), {110, 60});
    // One unit right of the anchor in the node is two units down in the world.
    expectNear(child->convertToWorldSpace({21, 10}), {110, 58});
    // The node's +y axis points right after the clockwise quarter turn, and the scale doubles the
    // step.
    expectNear(child->convertToWorldSpace({20, 11}), {112, 60});
    // The AR variants measure from the anchor instead of the lower left corner, so (0,0) here is
    // the (20,10) used above.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {110, 60});
    expectNear(child->convertToNodeSpace({110, 58}), {21, 10});
    expectNear(child->convertToNodeSpaceAR({112, 60}), {0, 1});

    parent->setPosition(0, 0);  // moving the parent moves the child's world position
    expectNear(child->convertToWorldSpace({20, 10}), {10, 10});
}

TEST_F(NodeTransform, FlipMirrorsDrawingButNotTheTransform) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setPosition(30, 30);
    // Held by value, so the later comparison is with the state before the flips.
    const AffineTransform before = node->getNodeToParentTransform();
    node->setFlippedX(true);
    node->setFlippedY(true);
    EXPECT_EQ(node->getNodeToParentTransform(), before);
    expectNear(node->convertToWorldSpace({0, 0}), {30, 30});
}

TEST_F(NodeTransform, IgnoringTheAnchorPlacesTheLowerLeftCornerAtThePosition) {
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setIgnoreAnchorPointForPosition(true);
    node->setPosition(10, 20);
    // Without the flag the anchor, (50,25) in the node, would sit at the position and this corner
    // would come out at (-40,-5).
    expectNear(node->convertToWorldSpace({0, 0}), {10, 20});
}

TEST_F(NodeTransform, BoundingBoxOfARotatedScaledSprite) {
    Sprite* sprite = Sprite::create();
    // Gives the sprite its 40 by 20 size without a texture being loaded.
    sprite->setTextureRect(Rect{0, 0, 40, 20});
    sprite->setPosition(100, 100);
    sprite->setScale(2, 1);
    sprite->setRotation(90);
    // 80 × 20 turned upright: 20 wide, 80 tall, centred on the position.
    const Rect box = sprite->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 60, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);

    sprite->setRotation(45);  // the box grows to hold the corners
    const Rect diagonal = sprite->getBoundingBox();
    // Each side of the box is 80 * cos 45° + 20 * sin 45°, which is about 70.71.
    EXPECT_NEAR(diagonal.size.width, (80 + 20) / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(diagonal.getMidX(), 100, 1e-3);
}

TEST_F(NodeTransform, ChildrenDrawByZOrderThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->sortAllChildren();
    // Both a and c have z 1, so arrival decides between them.
    EXPECT_EQ(parent->getChildren().items(), (std::vector<Node*>{b, a, c}));
    parent->reorderChild(a, 1);  // re-ordering counts as a new arrival
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().items(), (std::vector<Node*>{b, c, a}));
}

TEST_F(NodeTransform, CascadedOpacityAndColourMultiply) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Integer division: 16384 / 255 gives 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 128 * 128 / 255);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    // The child's own colour was never set and is neutral in the product, so the parent's comes
    // through unchanged.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST_F(NodeTransform, RemovingWithAndWithoutCleanup) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // This reference keeps the child alive through both removals, so it can still be inspected
    // after the parent lets go. The release at the end balances it.
    child->retain();
    parent->addChild(child, 0, 7);
    child->schedule([](float) {}, 0, "tick");
    EXPECT_EQ(parent->getChildByTag(7), child);

    parent->removeChild(child, false);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(child->isScheduled("tick"));  // kept for a later re-attach

    parent->addChild(child);
    // The second addChild passed no tag, so finding the child by 7 shows that the tag outlives a
    // removal. Cleanup is the default here and takes the scheduled callback with it.
    parent->removeChildByTag(7);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->release();
}

}  // namespace
}  // namespace engine
