/*
 * Checks which sprite frame an animation shows at each step of a simulated 60 Hz clock, and what
 * is left showing when it ends or is stopped. The fixture puts a sprite on its resting frame, a
 * test runs an animation over the other four, and the position of the shown frame in the shared
 * list is compared with the one worked out from the elapsed time. The sprite has to be entered
 * before any action runs on it, since actions of a node that is not running wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using testing::ActionTest;

// Five 2 × 2 frames side by side on one small texture: four to animate and a resting one.
class Animating : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // 10 × 2 pixels of 4 bytes, all alike: the tests tell frames apart by object, not by
        // colour.
        Image* image = Image::createWithRawData(10, 2, std::vector<uint8_t>(size_t{10} * 2 * 4, 0xff));
        ASSERT_NE(image, nullptr);
        Texture* texture = Texture::createWithImage(image);
        for (int i = 0; i < 5; ++i) {
            frames.pushBack(SpriteFrame::create(texture, Rect{Vec2{2.0f * i, 0}, Size{2, 2}}));
        }
        // A borrowed pointer, kept alive by `frames`; index 4 therefore means the resting frame.
        resting = frames.back();
        sprite = Sprite::createWithSpriteFrame(resting);
        sprite->onEnter();
    }
    void TearDown() override {
        sprite->onExit();
        sprite->cleanup();
        sprite.reset();
        frames.clear();
        ActionTest::TearDown();
    }

    // One loop lasts four delays. Hand the result to an action before stepping, as stepFrames
    // drains the autorelease pool.
    Animation* walk(float delay, unsigned loops, bool restore) {
        RefVector<SpriteFrame> four;
        for (size_t i = 0; i < 4; ++i) four.pushBack(frames.at(i));
        Animation* animation = Animation::createWithSpriteFrames(four, delay, loops);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }
    // Index in `frames` of the frame the sprite shows.
    long shown() const { return frames.getIndex(sprite->getSpriteFrame()); }

    RefVector<SpriteFrame> frames;
    SpriteFrame* resting = nullptr;
    RefPtr<Sprite> sprite;
};

TEST_F(Animating, FrameIShowsFromIDelaysOnOverEveryLoopThenTheOriginalComesBack) {
    RefPtr<Animate> animate = Animate::create(walk(0.1f, 2, true));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate.get());

    std::vector<long> seen;
    for (int frame = 1; frame <= 48; ++frame) {
        stepFrames(1);
        seen.push_back(shown());
    }
    std::vector<long> expected;
    // Frame 5 still gives 0, frame 6 gives 1, frame 24 wraps to 0 and frame 47 gives 3.
    for (int frame = 1; frame < 48; ++frame) expected.push_back((frame / 6) % 4);  // 0.1 s is six frames
    expected.push_back(4);                                                         // restored at the end
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(Animating, WithoutRestoreTheLastFrameStays) {
    sprite->runAction(Animate::create(walk(0.05f, 1, false)));
    // Three frames a delay, so twelve end the action exactly.
    stepFrames(12);
    EXPECT_EQ(shown(), 3);
}

TEST_F(Animating, StoppedEarlyRestoresWhenAsked) {
    sprite->runAction(Animate::create(walk(0.1f, 1, true)))->setTag(4);
    // One frame past the second change at 12, so index 2 shows.
    stepFrames(13);
    EXPECT_EQ(shown(), 2);
    sprite->stopActionByTag(4);
    EXPECT_EQ(shown(), 4);
}

TEST_F(Animating, ReverseShowsTheFramesBackwards) {
    RefPtr<Animate> forward = Animate::create(walk(0.1f, 1, false));
    sprite->runAction(forward->reverse());
    stepFrames(1);
    EXPECT_EQ(shown(), 3);
    // 19 frames in all, just past the last change at 18.
    stepFrames(18);
    EXPECT_EQ(shown(), 0);
}

TEST_F(Animating, OnANodeThatIsNotASpriteItOnlyTakesItsTime) {
    node->runAction(Animate::create(walk(0.1f, 1, true)));
    // Four delays of six frames pass although there is no picture to change.
    EXPECT_EQ(framesUntilIdle(), 24);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine
