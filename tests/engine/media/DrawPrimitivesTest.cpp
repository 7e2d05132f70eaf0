// Custom draw commands and immediate drawing through the matrix stack.
#include <functional>

#include "MediaTestSupport.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

// A node whose draw hook queues one custom command, as the play scenes draw the launcher band.
class HookNode : public Node {
public:
    // Optional: the tests set it after hookAt returns, and an empty function is skipped.
    std::function<void(Renderer&)> paint;
    int runs = 0;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        // Only queues the command; paint runs later, when the renderer reaches it. The lambda
        // captures this, so the node has to stay alive until the frame is drawn.
        renderer.addCustom({[this](Renderer& r, const AffineTransform&) {
                                // Counted before paint is checked, so runs tells how often the
                                // command ran even when nothing is painted.
                                ++runs;
                                if (paint) paint(r);
                            },
                            nodeToWorld});
    }
};

class DrawPrimitivesTest : public MediaTest {
protected:
    // Starts a fresh scene with one hook node in it, so a test must finish with its earlier scene
    // before calling this again. The node is autoreleased; callers borrow the pointer and must not
    // delete it.
    HookNode* hookAt(Vec2 position, float scale = 1, float rotation = 0) {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        auto* node = new HookNode();
        node->autorelease();
        node->setPosition(position);
        node->setScale(scale);
        node->setRotation(rotation);
        scene->addChild(node);
        return node;
    }
};

TEST_F(DrawPrimitivesTest, ConcavePolygonFillsOnlyItsInside) {
    // An L: the notch at the upper right stays empty.
    const std::vector<Vec2> shape{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
    // Reversing the list flips the winding, and the fill must come out the same both ways.
    for (bool reversed : {false, true}) {
        HookNode* node = hookAt({100, 100});
        std::vector<Vec2> points = shape;
        if (reversed) std::reverse(points.begin(), points.end());
        node->paint = [points](Renderer& r) { DrawPrimitives::drawSolidPoly(r, points, Color4F(GREEN)); };
        Image* frame = renderFrame();
        // The node stands at (100, 100), so these samples are local (35, 5) and (5, 35) in the two
        // arms, (25, 25) in the notch, and (45, 5) just past the arm that ends at x = 40.
        EXPECT_TRUE(near(at(frame, {135, 105}), GREEN)) << reversed;
        EXPECT_TRUE(near(at(frame, {105, 135}), GREEN)) << reversed;
        EXPECT_TRUE(near(at(frame, {125, 125}), BLACK)) << reversed;
        EXPECT_TRUE(near(at(frame, {145, 105}), BLACK)) << reversed;
        director().reset();
    }
}

TEST_F(DrawPrimitivesTest, ShapesDrawInTheNodeSpaceAndTheMovedMatrix) {
    // Scaled 2× and turned 90° clockwise: node x runs down the screen.
    HookNode* node = hookAt({160, 240}, 2, 90);
    node->paint = [](Renderer& r) {
        DrawPrimitives::drawLine(r, {0, 0}, {20, 0}, 2, Color4F(RED));  // 40 units down, 4 wide
        MatrixStack& stack = r.getMatrixStack();
        stack.push();
        // The offset is in node space, so the node's scale and turn apply to it as well: 30 units
        // of node y become 60 to the right, which puts the dot's centre at (220, 240).
        stack.multiply(AffineTransform::translation(0, 30));  // node y runs right
        DrawPrimitives::drawDot(r, {0, 0}, 5, Color4F(BLUE));
        // Brings back the node's own matrix; without it the ring and the point below would be
        // drawn around the dot.
        stack.pop();
        DrawPrimitives::drawCircle(r, {0, 0}, 40, 48, 2, Color4F(WHITE));
        // Local x of -10 points up the screen and is doubled, so the point lands at (160, 260).
        DrawPrimitives::drawPoint(r, {-10, 0}, 4, Color4F(GREEN));
    };
    Image* frame = renderFrame();
    EXPECT_TRUE(near(at(frame, {160, 220}), RED));
    // The line is 4 wide, 2 to each side of x = 160: an offset of 1.5 is still red, while 3 is
    // already background.
    EXPECT_TRUE(near(at(frame, {161.5f, 205}), RED));
    EXPECT_TRUE(near(at(frame, {163, 220}), BLACK));
    EXPECT_TRUE(near(at(frame, {220, 240}), BLUE));
    EXPECT_TRUE(near(at(frame, {232, 240}), BLACK));  // radius 5 × 2
    EXPECT_TRUE(near(at(frame, {240, 240}), WHITE));  // the ring: radius 40 × 2
    EXPECT_TRUE(near(at(frame, {160, 320}), WHITE));
    // About 57 from the centre and well within the radius of 80, so this shows the circle is an
    // outline and not a disc.
    EXPECT_TRUE(near(at(frame, {200, 280}), BLACK));
    EXPECT_TRUE(near(at(frame, {160, 260}), GREEN));
}

TEST_F(DrawPrimitivesTest, CustomFunctionRunsEveryFrameWithOrWithoutPixels) {
    HookNode* node = hookAt({50, 50});
    // The hook writes through a reference to this local, so frames may run only while it is in
    // scope.
    AffineTransform seen;
    node->paint = [&seen](Renderer& r) { seen = r.getMatrixStack().top(); };
    runFrames(3);
    EXPECT_EQ(node->runs, 3);
    renderFrame();
    EXPECT_EQ(node->runs, 4);
    // The renderer must put the transform queued with the command on top of the stack before it
    // calls the function.
    EXPECT_EQ(seen, node->getNodeToWorldTransform());
}

TEST_F(DrawPrimitivesTest, MatrixStackPushPopLoadMultiply) {
    MatrixStack stack;
    stack.load(AffineTransform::translation(10, 0));
    stack.push();
    // Changes the top entry only; the one below keeps the plain translation, as the last check
    // shows.
    stack.multiply(AffineTransform::scaling(2, 2));
    EXPECT_EQ(stack.top().apply({1, 1}), Vec2(12, 2));  // scaled first, then moved
    // A new stack already holds one entry, and load replaces it instead of adding another, so one
    // push makes two.
    EXPECT_EQ(stack.depth(), 2u);
    stack.pop();
    stack.pop();  // the last entry stays
    EXPECT_EQ(stack.depth(), 1u);
    EXPECT_EQ(stack.top().apply({1, 1}), Vec2(11, 1));
}

TEST_F(DrawPrimitivesTest, DegenerateInputDrawsNothingAndDoesNotCrash) {
    HookNode* node = hookAt({100, 100});
    node->paint = [](Renderer& r) {
        // Too few points, a zero width, a line of no length and a circle of two segments must each
        // be survived; the bowtie's edges cross each other.
        const std::vector<Vec2> none, two{{0, 0}, {10, 0}}, bowtie{{0, 0}, {40, 40}, {40, 0}, {0, 40}};
        DrawPrimitives::drawSolidPoly(r, none, Color4F(RED));
        DrawPrimitives::drawSolidPoly(r, two, Color4F(RED));
        DrawPrimitives::drawPoly(r, two, true, 0, Color4F(RED));
        DrawPrimitives::drawLine(r, {5, 5}, {5, 5}, 3, Color4F(RED));
        DrawPrimitives::drawCircle(r, {0, 0}, 10, 2, 1, Color4F(RED));
        DrawPrimitives::drawSolidPoly(r, bowtie, Color4F(GREEN));  // not simple: drawn as a fan, somehow
    };
    Image* frame = renderFrame();
    // Local (-10, -10) lies outside the bowtie, which spans 0 to 40 on both axes, so however its
    // fan turns out this pixel stays black.
    EXPECT_TRUE(near(at(frame, {90, 90}), BLACK));
}

}  // namespace
}  // namespace engine::testing
