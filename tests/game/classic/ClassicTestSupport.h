/*
 * Gives the Classic tests a running scene and a way into its members. The fixture sets up the
 * platform pieces, opens a scene, wraps it in a probe and runs one frame, so a test body starts
 * with the scene already entered. Tests then call single steps of the scene through the probe, or
 * let time pass with runFrames. Many probe accessors return references, so a write through them
 * changes the live scene. The gem balance and the scene links outlive a test, which is why
 * TearDown resets them.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "playfield/PlayFieldProbe.h"
#include "engine/bridge/HostBridge.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/AppGeometry.h"
#include "game/popups/HowToPlaySeen.h"
#include "game/app/GlobalConstant.h"
#include "game/scenes/base/SceneDirectory.h"
#include "game/modes/classic/EndlessScene.h"

// Opens the Classic scene's own members to the tests, which build small states by hand; the
// shared play field's come from PlayFieldProbe.
class EndlessSceneProbe : public PlayFieldProbe {
public:
    // The pointer is dereferenced at once, so it must not be null, and the probe keeps only a
    // reference, so it must not be used after the scene is gone.
    explicit EndlessSceneProbe(EndlessScene* scene) : PlayFieldProbe(*scene), s(*scene) {}
    EndlessScene& s;

    // Operations
    void checker() { s.ballsMovingDownChecker(0.27f); }
    void warningTick() { s.gameOverWarning(0.1f); }
    // The first count goes in through the member because ballsMovingUp takes only the second. The
    // lift is `rows` long but may finish once `rowsToRise` rows are passed: moveUp(3, 4) starts a
    // four-row move that is complete from the third row on.
    void moveUp(int rowsToRise, int rows) {
        s._rowsToRise = rowsToRise;
        s.ballsMovingUp(rows);
    }
    void gameOver() { s.showGameOver(); }
    void chkBonus(engine::Sprite* egg) { s.chkForDestroyBonus(egg); }
    void addBonus(engine::Sprite* egg) { s.addOneBonus(egg); }
    void hatch(engine::Sprite* egg) { s.hatchBabyIfShaking(egg); }
    bool lightRunning() { return s.isLightBonusRunning(); }
    void birdFly() { s.birdFly(30); }
    void birdStep() { s.birdFlying(0.2f); }
    bool hitsBird() { return s.isCollisionWithBird(); }
    void startBolt() { s.startBolt(); }
    void askSaveLife() { s.showAskSaveLifeMessage(2); }
    void toResult() { s.moveToEndlessResultScene(3.5f); }
    void speed(int lowestY) { s.changeMovingDownSpeed(lowestY); }
    // Whether the scene's timed callback of that name is armed.
    bool scheduled(const std::string& name) const {
        using Method = void (EndlessScene::*)(float);
        // Timed callbacks are looked up by member pointer, and this table lets tests name them as
        // text. An unknown name makes at() throw, so a misspelt name fails the test instead of
        // reading as "not armed". A callback that a test wants to query has to be added here.
        static const std::map<std::string, Method> methods = {
            {"ballsMovingDownChecker", &EndlessScene::ballsMovingDownChecker},
            {"ballsMovingUpChecker", &EndlessScene::ballsMovingUpChecker},
            {"gameOverWarning", &EndlessScene::gameOverWarning},
            {"birdFly", &EndlessScene::birdFly},
            {"birdFlying", &EndlessScene::birdFlying},
            {"gameTimeCounter", &EndlessScene::gameTimeCounter},
            {"shakeEggs", &EndlessScene::shakeEggs},
            {"boltControling", &EndlessScene::boltControling},
            {"boltProcessing", &EndlessScene::boltProcessing},
            {"showAskSaveLifeMessage", &EndlessScene::showAskSaveLifeMessage},
            {"showGameOverMsg", &EndlessScene::showGameOverMsg},
            {"moveToEndlessResultScene", &EndlessScene::moveToEndlessResultScene},
            {"showScore", &EndlessScene::showScore},
        };
        return s.isScheduled(methods.at(name));
    }
    // The flight step is asked for by a string key and not by a member pointer, so it cannot go
    // through the table above.
    bool flightArmed() const { return s.isScheduled(std::string("checkForCollision")); }

    // Members
    EggList& dangerEggs() { return s._dangerEggs; }
    EggList& shakingEggs() { return s._shakingEggs; }
    engine::Sprite*& whirley() { return s._whirley; }
    engine::Sprite*& whirleyEgg() { return s._whirleyEgg; }
    // Refuses to replace an egg that is already in flight. The assertion leaves only this
    // function, so the calling test runs on with the old egg still set.
    void setFlyingEgg(engine::Sprite* egg) {
        ASSERT_FALSE(flight().egg);
        flight().egg = egg;
    }
    int& warningTicks() { return s._warningTicks; }
    bool& isGameOver() { return s._isGameOver; }
    bool& isMovingUp() { return s._isMovingUp; }
    bool& bonusPending() { return s._bonusPending; }
    int& lightBonusOn() { return s._lightBonusOn; }
    int64_t& lightBonusStart() { return s._lightBonusStart; }
    int& upBonus() { return s._upBonus; }
    int& babiesHatched() { return s._babiesHatched; }
    int& whirleysWhacked() { return s._whirleysWhacked; }
    float& whirleyStep() { return s._whirleyStep; }
    bool& isWhirleyGone() { return s._isWhirleyGone; }
    int& boltTicks() { return s._boltTicks; }
    float& playTime() { return s._playTime; }
    long& finalScore() { return s._finalScore; }
    int& saveLifeOffers() { return s._saveLifeOffers; }
    int& videoReward() { return s._videoReward; }
    engine::Label* gemLabel() { return s._gemLabel; }
};

namespace game::testing {

// A Classic scene on Normal, running with the real art, with the host calls recorded and the
// gem balance and links restored afterwards.
class ClassicSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        savedGems = GlobalConstant::totalGem;
        // The decoder, geometry and search paths come before open(), because creating the scene
        // loads its art. The recorded calls are cleared before it too, so calls made while the
        // scene opens are still part of a test's record.
        engine::installImageDecoder();
        applyLaunchGeometry(director());
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        engine::HostBridge::shared().clearRecordedCalls();
        // Play from the first frame: the first-game guide would hold the field still.
        HowToPlaySeen::countAllAsSeen(engine::SettingsStore::shared());
        open(SKILL_NORMAL);
    }
    void TearDown() override {
        // Tests store lambdas here that capture their own locals by reference. Left in place, they
        // would dangle as soon as the test body has returned.
        SceneDirectory::createPauseScene = nullptr;
        SceneDirectory::createClassicResultScene = nullptr;
        GlobalConstant::totalGem = savedGems;
        // The probe refers to the scene, so it goes before the base class takes the scene down.
        probe.reset();
        SceneTest::TearDown();
    }
    // The play scene is the first child of the root that createScene returns. A test may call this
    // again for a fresh game: `scene` and `probe` then point at the new one, and pointers to the
    // old scene's nodes must no longer be used. The closing frame lets the director make the
    // switch and enter the scene.
    void open(GameSkills skill) {
        engine::Scene* root = EndlessScene::createScene(skill);
        ASSERT_FALSE(root->getChildren().empty());
        scene = static_cast<EndlessScene*>(root->getChildren().at(0));
        probe = std::make_unique<EndlessSceneProbe>(scene);
        if (director().getRunningScene())
            director().replaceScene(root);
        else
            director().runWithScene(root);
        runFrames(1);
    }
    // The first grid egg of the all-eggs list.
    engine::Sprite* gridEgg(size_t skip = 0) {
        // The loaded eggs are in the all-eggs list as well, so they are passed over without using
        // up `skip`. With skip = 1 the first grid egg compares 1 and lowers it to 0, and the
        // second one matches. The result is null when there are too few grid eggs.
        for (engine::Sprite* egg : probe->allEggs())
            if (!probe->bulletEggs().contains(egg) && skip-- == 0) return egg;
        return nullptr;
    }
    // Moves a grid egg so that its screen y minus half an egg lies `above` units over the line.
    void placeAboveGunLine(engine::Sprite* egg, float above) {
        const float gridY = probe->eggBatch()->getPositionY();
        // An egg's position is relative to its batch, so the batch's y is taken off again. With a
        // line at 100, an egg height of 30, a batch at 400 and `above` = 5, the egg gets 100 + 5 +
        // 15 - 400 = -280, which is 120 on screen with its lower edge at 105.
        egg->setPositionY(probe->gunLineY() + above + 0.5f * probe->eggHeight() - gridY);
    }
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> methods;
        for (const auto& call : engine::HostBridge::shared().recordedCalls()) methods.push_back(call.methodName);
        return methods;
    }
    // The string arguments of the analytics events logged so far.
    std::vector<std::string> analyticsEvents() const {
        std::vector<std::string> names;
        // Calls whose first argument is missing or is not a string are left out, so the result can
        // be shorter than the number of logged events.
        for (const auto& call : engine::HostBridge::shared().recordedCalls())
            if (call.methodName == "logFirebaseAnalyticsEvent" && !call.args.empty())
                if (auto* text = std::get_if<std::string>(&call.args[0])) names.push_back(*text);
        return names;
    }
    bool hasChildOfClass(const char* description) const {
        for (engine::Node* child : scene->getChildren())
            if (child->getDescription() == description) return true;
        return false;
    }
    void expectInvariants() {
        std::string why;
        EXPECT_TRUE(scene->checkInvariants(&why)) << why;
    }
    // A finger at a design point, through the director's queue as the window delivers it; it is
    // dispatched with the next frame.
    void touch(engine::EventTouch::Phase phase, int id, engine::Vec2 at) {
        // The queue takes window coordinates, so the design point is converted first. Without a
        // following runFrames the scene never sees the touch.
        director().queueTouch(phase, id, director().getView().convertDesignToFrame(at));
    }

    int savedGems = 0;
    // Not owned: the scene belongs to the root node that the director runs.
    EndlessScene* scene = nullptr;
    std::unique_ptr<EndlessSceneProbe> probe;
};

}  // namespace game::testing
