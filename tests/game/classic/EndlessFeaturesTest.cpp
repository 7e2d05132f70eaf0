/*
 * Exercises the bonus eggs, the bird and the bolt of the endless mode through a probe that reads
 * and sets the scene's inner state. Most cases put the state in place by hand, call one step
 * directly and check the fields, lists and scene children it changed; the timed ones run frames
 * instead. A bonus travels from a hatched egg through a pending flag onto a later egg, and takes
 * effect when that egg is checked. The fixture is shared by the three groups under different
 * names.
 */
#include "ClassicTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/label/Label.h"
#include "game/app/GameUtils.h"

namespace {

using game::testing::ClassicSceneTest;
using BonusTest = ClassicSceneTest;
using WhirleyTest = ClassicSceneTest;
using BoltTest = ClassicSceneTest;

// Gives the egg exactly one bonus child with the wanted code. The code is kept as the child's z
// order, so any earlier bonus is removed first; otherwise two children would share the tag and the
// lookup could find the old one.
engine::Sprite* withBonus(engine::Sprite* egg, int code) {
    egg->removeChildByTag(PlayFieldLayer::TAG_BONUS_CHILD, true);
    egg->addChild(engine::Sprite::create(), code, PlayFieldLayer::TAG_BONUS_CHILD);
    return egg;
}

TEST_F(BonusTest, BrokenBonusEggsSetTheirEffect) {
    struct Case {
        int code;
        int multiplier, up, light;
    };
    // Codes 9, 8 and 7 multiply the score by 2, 3 and 4, code 6 sets the up bonus to 5 and code 10
    // turns the light on. Code 11 lies just past them and must change nothing.
    const Case cases[] = {{9, 2, 0, 0}, {8, 3, 0, 0}, {7, 4, 0, 0}, {6, 0, 5, 0}, {10, 0, 0, 1}, {11, 0, 0, 0}};
    for (const Case& c : cases) {
        // Cleared for every case, since an effect left from the one before would look like this
        // one's.
        probe->bonusMultiplier() = 0;
        probe->upBonus() = 0;
        probe->lightBonusOn() = 0;
        probe->chkBonus(withBonus(gridEgg(), c.code));
        EXPECT_EQ(probe->bonusMultiplier(), c.multiplier) << c.code;
        EXPECT_EQ(probe->upBonus(), c.up) << c.code;
        EXPECT_EQ(probe->lightBonusOn(), c.light) << c.code;
    }
    // The last score bonus wins, even a lower one.
    probe->chkBonus(withBonus(gridEgg(), 7));
    probe->chkBonus(withBonus(gridEgg(), 9));
    EXPECT_EQ(probe->bonusMultiplier(), 2);
}

TEST_F(BonusTest, TheLightBonusLastsOneMinuteAndIsNotRestarted) {
    probe->chkBonus(withBonus(gridEgg(), 10));
    const int64_t start = probe->lightBonusStart();
    // Half a second passes, so a restart by the second light bonus would show as a later start
    // time.
    runFrames(30);
    probe->chkBonus(withBonus(gridEgg(1), 10));
    EXPECT_EQ(probe->lightBonusStart(), start);
    EXPECT_TRUE(probe->lightRunning());
    engine::Clock::advance(120);  // a real-time stall is no logic time
    runFrames(1);
    EXPECT_TRUE(probe->lightRunning());
    // Moving the start back 60000 ms replaces 3600 frames of waiting and lands exactly on the
    // limit, which already counts as over.
    probe->lightBonusStart() = GameUtils::GetLogicMillis() - 60000;
    EXPECT_FALSE(probe->lightRunning());
    // No frame has run since the start was moved, so it is the lightRunning() call above that
    // switches the bonus off.
    EXPECT_EQ(probe->lightBonusOn(), 0);
}

TEST_F(BonusTest, APendingBonusGoesOntoTheNextRowEgg) {
    engine::Sprite* egg = gridEgg();
    egg->removeChildByTag(PlayFieldLayer::TAG_BONUS_CHILD, true);
    // Nothing is pending yet, so the egg stays bare. Once the flag is set the same call attaches
    // one bonus with a code from 6 to 10 and uses the flag up.
    probe->addBonus(egg);
    EXPECT_EQ(egg->getChildByTag(PlayFieldLayer::TAG_BONUS_CHILD), nullptr);
    probe->bonusPending() = true;
    probe->addBonus(egg);
    EXPECT_FALSE(probe->bonusPending());
    engine::Node* bonus = egg->getChildByTag(PlayFieldLayer::TAG_BONUS_CHILD);
    ASSERT_NE(bonus, nullptr);
    EXPECT_GE(bonus->getLocalZOrder(), 6);
    EXPECT_LE(bonus->getLocalZOrder(), 10);
}

TEST_F(BonusTest, HatchingNeedsAShakingEggTiltedAboveZero) {
    // Both conditions are tried alone first: tilted but not in the shaking list, then in the list
    // with rotation 0. Neither may count a baby or leave a bonus pending.
    engine::Sprite* egg = gridEgg();
    egg->setRotation(3);
    probe->hatch(egg);  // not shaking
    probe->shakingEggs().pushBack(egg);
    egg->setRotation(0);
    probe->hatch(egg);  // shaking but at rest
    EXPECT_EQ(probe->babiesHatched(), 0);
    EXPECT_FALSE(probe->bonusPending());
    egg->setRotation(2.5f);
    probe->hatch(egg);
    EXPECT_EQ(probe->babiesHatched(), 1);
    EXPECT_TRUE(probe->bonusPending());
    EXPECT_GE(probe->babyKind(), 1);
    EXPECT_LE(probe->babyKind(), 3);
    ASSERT_NE(scene->getChildByTag(EndlessScene::TAG_BABY), nullptr);
    // 95 frames are about 1.58 s, just past the 1.5 s of wait and fall.
    runFrames(95);  // 0.3 s wait + 1.2 s fall: the baby is gone
    EXPECT_EQ(scene->getChildByTag(EndlessScene::TAG_BABY), nullptr);
}

TEST_F(BonusTest, AShakeCycleRetimesItselfAndShakesOnlyLowEggs) {
    // Ten seconds and two frames. The shake is still scheduled at that point, so the cycle carries
    // on; eggs waiting in the launcher must not be among the shaking ones.
    runFrames(10 * 60 + 2);
    EXPECT_TRUE(probe->scheduled("shakeEggs"));
    for (engine::Sprite* egg : probe->shakingEggs()) {
        EXPECT_FALSE(probe->bulletEggs().contains(egg));
        EXPECT_NE(egg->getActionByTag(EndlessScene::TAG_SHAKE_ACTION), nullptr);
    }
}

TEST_F(WhirleyTest, TheBirdComesOnlyWhileAColourIsLeft) {
    // With 17 colours in play no bird is scheduled; with 16 there is one left to bring, and the
    // count reaches 17 when the bird has gone.
    probe->colorCount() = 17;
    probe->birdFly();
    EXPECT_FALSE(probe->scheduled("birdFlying"));
    probe->colorCount() = 16;
    probe->birdFly();
    EXPECT_TRUE(probe->scheduled("birdFlying"));
    EXPECT_EQ(eggColorCode(probe->whirleyEgg()), -27);
    EXPECT_EQ(probe->whirley()->getChildByTag(EndlessScene::TAG_WHIRLEY_EGG), probe->whirleyEgg());
    // It climbs until it leaves the top and then brings its colour into play.
    const float top = 480 + probe->whirley()->getContentSize().height;
    // The bird is put back at the top before each step, so the test does not depend on its path.
    // The limit of ten makes a bird that never leaves fail the test instead of hanging it.
    for (int step = 0; step < 10 && !probe->isWhirleyGone(); ++step) {
        probe->whirley()->setPosition(160, top);
        probe->birdStep();
    }
    EXPECT_TRUE(probe->isWhirleyGone());
    EXPECT_EQ(probe->colorCount(), 17);
    EXPECT_FALSE(probe->whirley()->isVisible());
    EXPECT_FALSE(probe->scheduled("birdFlying"));
}

TEST_F(WhirleyTest, EachHitMakesTheNextBirdsFaster) {
    // birdFly() picks the step anew from the hits so far. The pairs 3 and 4, and 7 and 8, sit on
    // either side of a change: 0.2 to 0.16 and 0.13 to 0.1.
    for (auto [hits, step] : {std::pair{3, 0.2f}, {4, 0.16f}, {7, 0.13f}, {8, 0.1f}}) {
        probe->whirleysWhacked() = hits;
        probe->birdFly();
        EXPECT_FLOAT_EQ(probe->whirleyStep(), step) << hits;
    }
}

TEST_F(WhirleyTest, ABirdBelowTheLauncherLineCannotBeHit) {
    probe->birdFly();
    probe->birdStep();
    engine::Sprite* shot = probe->bulletEggs().at(0);
    probe->setFlyingEgg(shot);
    probe->isFlying() = true;
    // The shot lies exactly on the bird, so distance cannot refuse the hit; only the bird's place
    // one unit under the launcher line can.
    probe->whirley()->setPosition(160, probe->gunLineY() - 1);
    shot->setPosition(probe->whirley()->getPosition());
    EXPECT_FALSE(probe->hitsBird());
    EXPECT_EQ(probe->whirleysWhacked(), 0);
}

TEST_F(WhirleyTest, AHitPaysGemsAndTakesTheShotOutOfPlay) {
    GlobalConstant::totalGem = 5;
    probe->birdFly();
    probe->birdStep();
    engine::Sprite* shot = probe->bulletEggs().at(0);
    probe->setFlyingEgg(shot);
    probe->isFlying() = true;
    probe->whirley()->setPosition(160, probe->gunLineY() + 80);
    // Straight above the bird at exactly the collision diameter, the farthest placement this test
    // expects to count as a hit.
    shot->setPosition(160, probe->gunLineY() + 80 + probe->collisionDiameter());
    ASSERT_TRUE(probe->hitsBird());
    EXPECT_EQ(probe->whirleysWhacked(), 1);
    EXPECT_EQ(GlobalConstant::totalGem, 7);  // Normal pays 2
    EXPECT_EQ(probe->gemLabel()->getString(), "7");
    EXPECT_FALSE(probe->isFlying());
    EXPECT_FALSE(probe->allEggs().contains(shot));
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_FALSE(probe->scheduled("birdFlying"));
    const auto methods = hostMethods();
    EXPECT_NE(std::find(methods.begin(), methods.end(), "saveEncryptGameData"), methods.end());
    const auto events = analyticsEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "getDimorphodon_Normal"), events.end());
    // A hit bird is hidden-egged and falls away; its colour does not join.
    EXPECT_FALSE(probe->whirleyEgg()->isVisible());
    // Asking again finds no hit, so one shot cannot be paid for twice.
    EXPECT_FALSE(probe->hitsBird());
}

TEST_F(BoltTest, TheBoltFlashesThenLoadsABomb) {
    engine::Sprite* loaded = probe->bulletEggs().at(0);
    // The bolt takes this egg out of the scene, and its parent is read afterwards. The extra
    // reference keeps it alive until the release below.
    loaded->retain();
    probe->startBolt();
    runFrames(4);  // boltControling takes over the flight step
    EXPECT_FALSE(probe->flightArmed());
    EXPECT_TRUE(probe->scheduled("boltProcessing"));
    // At 34 frames the flash is under way: ticks are counting and the backdrop shows. At 94 frames
    // it is over, the flight step is armed again and the bomb has taken the first launcher place.
    runFrames(30);
    EXPECT_GT(probe->boltTicks(), 0);
    auto* backdrop = static_cast<engine::Sprite*>(scene->getChildByTag(EndlessScene::TAG_BOLT_BACKDROP));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isVisible());
    runFrames(60);
    EXPECT_EQ(probe->boltTicks(), 0);
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_TRUE(probe->flightArmed());
    engine::Node* bomb = scene->getChildByTag(PlayFieldLayer::TAG_LOADED_BOMB);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(probe->bulletEggs().at(0), bomb);
    EXPECT_TRUE(isBomb(bomb));
    EXPECT_FALSE(probe->allEggs().contains(loaded));
    EXPECT_EQ(loaded->getParent(), nullptr);
    loaded->release();
    expectInvariants();
}

}  // namespace
