/*
 * Checks touch tests, curve and mask geometry, the toast, stretched panels and the shake action on
 * a director driven frame by frame. Cases about time put a node into a running scene, start the
 * effect and step 1/60 s frames up to either side of the moment that matters. The geometry cases
 * need no scene and look straight at what the helper returns. The random shakes are repeatable
 * where the test seeds drand48 first, and that seed has to be set before the action runs.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/label/Label.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameUtils.h"
#include "game/app/PanelArt.h"
#include "game/app/ShakeAction.h"

namespace {

using engine::Vec2;

class NodeHelpers : public game::testing::SceneTest {
protected:
    // The base set-up resets the director and starts the simulated clock, so it runs before the
    // decoder and search paths are added. The toast and panel cases load real pictures and need
    // both.
    void SetUp() override {
        SceneTest::SetUp();
        engine::installImageDecoder();
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);  // the panel pictures of the toast
    }
    // A 100 × 50 box from (100, 200) in its parent.
    static engine::Node* box() {
        engine::Node* node = engine::Node::create();
        node->setContentSize({100, 50});
        node->setPosition(100, 200);
        return node;
    }
};

// The box spans x 100 to 200 and y 200 to 250, so its centre is (150, 225). Scaled by 1.2 it is
// 120 × 60 about that centre: x 90 to 210 and y 195 to 255. Hence 95 is inside and 89 is not, and
// y = 253 passes although it lies above the unscaled top.
TEST_F(NodeHelpers, TouchTestsGrowTheBoxAboutItsCentre) {
    engine::Node* node = box();
    EXPECT_TRUE(GameUtils::isTouchOnMe({150, 225}, node));
    EXPECT_FALSE(GameUtils::isTouchOnMe({95, 225}, node));
    // 1.2 × 1.2 grows each side by 10 % of the size: 5 % outside the left edge is inside.
    EXPECT_TRUE(GameUtils::isTouchOnMe({95, 225}, node, true, 1.2f, 1.2f));
    EXPECT_FALSE(GameUtils::isTouchOnMe({89, 225}, node, true, 1.2f, 1.2f));
    EXPECT_TRUE(GameUtils::isTouchOnMe({150, 253}, node, true, 1.2f, 1.2f));

    // The fourth argument decides whether a hidden node may be hit: true refuses it, false looks
    // at the box alone. A null node is a miss, not an error.
    node->setVisible(false);
    EXPECT_FALSE(GameUtils::isTouchOnMe({150, 225}, node, true));
    EXPECT_TRUE(GameUtils::isTouchOnMe({150, 225}, node, false));
    EXPECT_FALSE(GameUtils::isTouchOnMe({150, 225}, nullptr, false));

    // The second box moves to the origin and covers (0, 0) to (100, 50), so the two do not overlap
    // and each point has one possible answer.
    engine::Node* other = box();
    other->setPosition(0, 0);
    EXPECT_EQ(GameUtils::getTouchNode({other, node}, {150, 225}), node);  // hidden nodes count here
    EXPECT_EQ(GameUtils::getTouchNode({other, node}, {50, 25}), other);
    EXPECT_EQ(GameUtils::getTouchNode({other, node}, {300, 300}), nullptr);
}

TEST_F(NodeHelpers, BezierWritesItsSegmentsWithoutTheEndPoint) {
    std::vector<Vec2> out(2, Vec2{-1, -1});
    // Writing starts at index 1 and four segments give four points, at t = 0, 0.25, 0.5 and 0.75.
    // They fill indices 1 to 4, so the vector grows from 2 to 5 and index 0 keeps its marker.
    GameUtils::appendCubicBezier(1, out, {0, 0}, {0, 10}, {10, 10}, {10, 0}, 4);
    ASSERT_EQ(out.size(), 5u);  // grown to hold what it writes
    EXPECT_EQ(out[0], (Vec2{-1, -1}));
    EXPECT_EQ(out[1], (Vec2{0, 0}));
    // Index 3 holds t = 0.5, where the weights are 1, 3, 3 and 1 eighths: x = (30 + 10) / 8 = 5
    // and y = (30 + 30) / 8 = 7.5.
    EXPECT_NEAR(out[3].x, 5.0f, 1e-5);  // t = 0.5 on a symmetric curve
    EXPECT_NEAR(out[3].y, 7.5f, 1e-5);
    EXPECT_LT(out[4].x, 10.0f);
}

TEST_F(NodeHelpers, RoundedRectIsOneFilledShape) {
    engine::DrawNode* node = GameUtils::createRoundedRectMaskNode({60, 30}, 5, 10, 10, {0, 0, 0, 0.5f});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getShapeCount(), 1u);
    // Without the closing point 40 corners remain, and a simple polygon of n corners splits into n
    // - 2 triangles, which gives 38.
    EXPECT_GE(node->getTriangleCount(), 38u);  // 41 outline points, one of them closing it
}

TEST_F(NodeHelpers, ToastFramesItsTextAndEndsAfterTwoSeconds) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    runFrames(1);

    engine::Node* ended = nullptr;
    engine::Label* toast =
        GameUtils::showToasMessage(layer, [&](engine::Node* n) { ended = n; }, "Saved!", {160, 100});
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getParent(), layer);
    EXPECT_EQ(toast->getLocalZOrder(), 6);
    EXPECT_EQ(toast->getString(), "Saved!");
    ASSERT_EQ(toast->getChildrenCount(), 1u);
    engine::Node* backdrop = toast->getChildren().at(0);
    EXPECT_EQ(backdrop->getLocalZOrder(), -1);
    // The margin is 14 on a side: the backdrop starts 14 left of and below the text, and is 2 × 14
    // = 28 wider.
    EXPECT_EQ(backdrop->getPosition(), (Vec2{-14, -14}));
    // The message box's panel, stretched to frame the text with the margin on every side.
    EXPECT_EQ(backdrop->getContentSize().width, toast->getContentSize().width + 28);
    ASSERT_FALSE(backdrop->getChildren().empty());
    EXPECT_EQ(static_cast<engine::Sprite*>(backdrop->getChildren().at(0))->getPictureName(),
              "popup_message_bg.png");

    // 110 frames are about 1.83 s and 130 are about 2.17 s, so the two checks stand on either side
    // of the two seconds. The last one compares addresses without touching the toast, which may be
    // gone by then.
    runFrames(110);
    EXPECT_EQ(ended, nullptr);
    runFrames(20);
    EXPECT_EQ(ended, toast);
}

TEST_F(NodeHelpers, StretchedPanelKeepsItsCornersAndCoversTheBoxExactly) {
    const struct {
        engine::Size box;
        float cornerScale;  // of the corner slices, 1 where the box has room for both borders
        size_t pieces;
    } cases[] = {{{200, 60}, 1.0f, 9}, {{400, 300}, 1.0f, 9}, {{22, 88}, 0.5f, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.width);
        engine::Node* panel = PanelArt::createStretchedPanel(PanelArt::DARK_PANEL, {22, 22, 22, 22}, c.box);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize(), c.box);
        ASSERT_EQ(panel->getChildrenCount(), c.pieces);
        // The union starts from a real piece, because starting from an empty rectangle at the
        // origin would hide a panel that begins too far right or too high.
        engine::Rect covered = panel->getChildren().at(0)->getBoundingBox();
        float area = 0;
        for (engine::Node* piece : panel->getChildren()) {
            covered = covered.unionWithRect(piece->getBoundingBox());
            // The outer bounds alone would also fit a panel with a hole in it, so the areas are
            // added up and compared as well.
            area += piece->getBoundingBox().size.width * piece->getBoundingBox().size.height;
        }
        EXPECT_NEAR(covered.getMinX(), 0, 1e-3);
        EXPECT_NEAR(covered.getMinY(), 0, 1e-3);
        EXPECT_NEAR(covered.getMaxX(), c.box.width, 1e-3);
        EXPECT_NEAR(covered.getMaxY(), c.box.height, 1e-3);
        EXPECT_NEAR(area, c.box.width * c.box.height, 0.5f) << "the slices neither overlap nor leave gaps";
        EXPECT_FLOAT_EQ(panel->getChildren().at(0)->getScaleX(), c.cornerScale);
    }
    EXPECT_EQ(PanelArt::createStretchedPanel("no_such_panel.png", {1, 1, 1, 1}, {10, 10}), nullptr);
}

TEST_F(NodeHelpers, ShakeRestsAt95PercentAndPutsTheNodeBack) {
    srand48(11);
    engine::Scene* scene = engine::Scene::create();
    engine::Node* egg = box();
    scene->addChild(egg);
    director().runWithScene(scene);
    runFrames(1);

    egg->runAction(ShakeAction::actionWithDuration(0.5f, 4.0f));
    bool moved = false;
    // The shake lasts 500 ms and rests from 95 % of that, 475 ms. 27 frames end at 450 ms, still
    // inside the jitter, and two more reach about 483 ms, when the node is home but the action is
    // still running.
    for (int frame = 0; frame < 27; ++frame) {  // up to 450 ms
        runFrames(1);
        const Vec2 offset = egg->getPosition() - Vec2{100, 200};
        EXPECT_GE(offset.x, -7.0f);
        EXPECT_LT(offset.x, 4.0f);
        moved = moved || offset != Vec2{};
        EXPECT_FLOAT_EQ(egg->getRotation(), 1.0f);
    }
    EXPECT_TRUE(moved);
    runFrames(2);  // past 475 ms
    EXPECT_EQ(egg->getPosition(), (Vec2{100, 200}));
    EXPECT_FLOAT_EQ(egg->getRotation(), 0.0f);
    EXPECT_EQ(egg->getNumberOfRunningActions(), 1u);  // resting, not yet ended by the engine
    runFrames(5);
    EXPECT_EQ(egg->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(egg->getPosition(), (Vec2{100, 200}));
}

// The shake counts logic frames: a real clock that stalls for seconds between frames changes
// neither how long it jitters nor the random draws it takes.
TEST_F(NodeHelpers, AShakeIsTheSameWhateverTheRealClockDoes) {
    const auto shakeWith = [this](double realSecondsPerFrame) {
        srand48(5);
        engine::Scene* scene = engine::Scene::create();
        engine::Node* egg = box();
        scene->addChild(egg);
        director().runWithScene(scene);
        runFrames(1);
        egg->runAction(ShakeAction::actionWithDuration(0.5f, 4.0f));
        std::vector<Vec2> path;
        for (int frame = 0; frame < 40; ++frame) {
            engine::Clock::advance(realSecondsPerFrame);
            runFrames(1);
            path.push_back(egg->getPosition());
        }
        // One more draw after the shake shows how far the random sequence has moved: a run that
        // took more or fewer draws would get a different number here and the paths would not
        // match.
        path.push_back(Vec2{static_cast<float>(drand48()), 0});  // the draws taken in all
        return path;
    };
    const std::vector<Vec2> smooth = shakeWith(0);
    // Entry 5 is taken after 6 frames, 100 ms into the shake; entry 29 after 30 frames, at 500 ms,
    // when the egg must be back.
    EXPECT_NE(smooth[5], (Vec2{100, 200}));
    EXPECT_EQ(smooth[29], (Vec2{100, 200}));
    EXPECT_EQ(shakeWith(3.0), smooth);
}

TEST_F(NodeHelpers, StoppingAShakeEarlyPutsTheNodeBack) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* egg = box();
    scene->addChild(egg);
    director().runWithScene(scene);
    runFrames(1);
    egg->runAction(ShakeAction::actionWithDuration(2.0f, 3.0f, 8.0f));
    // Ten frames are about 0.17 s of a 2 s shake, far from its rest phase, so it is the stop
    // itself that has to restore position and rotation.
    runFrames(10);
    egg->stopAllActions();
    EXPECT_EQ(egg->getPosition(), (Vec2{100, 200}));
    EXPECT_FLOAT_EQ(egg->getRotation(), 0.0f);
}

}  // namespace
