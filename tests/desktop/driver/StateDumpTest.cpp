/*
 * Builds small scenes, steps the director on simulated time and checks the JSON that StateDump
 * makes of the program's state. The fixture resets the director and empties the records of sounds
 * and host calls before each test, because these are shared objects that would carry one test's
 * traces into the next. A typical test sets up a scene, runs a frame so that the director takes it
 * up, then calls take and reads the value. The flag given to StateDump decides whether the node
 * tree is part of the dump.
 */
#include <gtest/gtest.h>

#include "desktop/driver/PlayStateDumpers.h"
#include "desktop/driver/StateDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/bridge/HostBridge.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/GlobalConstant.h"
#include "game/scenes/placeholder/PlaceholderLayer.h"

namespace driver {
namespace {

// A stand-in play scene: only it has a play-state dumper.
class FakePlayLayer : public GameBaseLayer {
public:
    // The dump is expected to name the scene by this text.
    std::string getDescription() const override { return "FakePlayLayer"; }
    int score = 1234;
};

class StateDumpTest : public ::testing::Test {
protected:
    // The frame is exactly twice the design size on both sides, so the view needs no bands. The
    // records are cleared so that a dump holds only what its own test caused.
    void SetUp() override {
        engine::Clock::useSimulatedTime();
        director().reset();
        director().getView().setFrameSize({640, 960});
        director().getView().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        engine::AudioEngine::shared().clearPlayedEffects();
        engine::HostBridge::shared().clearRecordedCalls();
    }
    // The director goes back to its start while time is still simulated. Real time must return
    // afterwards, or later tests in the same program would run on the simulated clock.
    void TearDown() override {
        director().reset();
        engine::Clock::useRealTime();
    }
    static engine::Director& director() { return *engine::Director::getInstance(); }
    // Each step is a sixtieth of a second, so the count of frames also fixes the time a dump
    // reports.
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) director().mainLoop(1.0f / 60);
    }
    static engine::Scene* sceneWith(engine::Node* layer) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }
};

TEST_F(StateDumpTest, ScenesAreNamedByTheirGameLayerBottomToTop) {
    director().runWithScene(PlaceholderLayer::createScene());
    // Each scene change gets one frame in which to take effect. The two frames add up to the frame
    // count of 2 and the time of 2/60 expected below.
    runFrames(1);
    director().pushScene(sceneWith(engine::Layer::create()));  // no game layer: named by its layer
    runFrames(1);
    StateDump dump(false);
    const Json::Value value = dump.take(director());
    ASSERT_EQ(value["scenes"].size(), 2u);
    EXPECT_EQ(value["scenes"][0].asString(), "PlaceholderLayer");
    EXPECT_EQ(value["scenes"][1].asString(), "Layer");
    EXPECT_EQ(value["frame"].asUInt64(), 2u);
    EXPECT_NEAR(value["time"].asDouble(), 2.0 / 60, 1e-6);
    // Both members must be missing altogether: isMember would also be true for a member that is
    // null.
    EXPECT_FALSE(value.isMember("play"));
    EXPECT_FALSE(value.isMember("tree"));
}

TEST_F(StateDumpTest, GlobalsAreThoseOfTheRun) {
    GlobalConstant::totalGem = 17;
    GlobalConstant::lastCheckDailyBonus = 1767225600;
    // The height differs from the fixture's 480, so finding 568 in the dump shows that the view is
    // read when the dump is taken.
    director().getView().setDesignResolutionSize(320, 568, engine::ResolutionPolicy::SHOW_ALL);
    StateDump dump(false);
    const Json::Value globals = dump.take(director())["globals"];
    // These are static and would reach other tests, so they are put back before the first check,
    // where no failure can skip it.
    GlobalConstant::totalGem = 0;
    GlobalConstant::lastCheckDailyBonus = 0;
    for (const char* key :
         {"totalGem", "isSoundOn", "backgroundBrightness", "isAuthenticatePlayer", "ABSOLUTE_CONTENT_SCALE",
          "layerAdjustPosY", "designResolution", "lastCheckDailyBonus"}) {
        EXPECT_TRUE(globals.isMember(key)) << key;
    }
    EXPECT_EQ(globals["totalGem"].asInt(), 17);
    EXPECT_EQ(globals["lastCheckDailyBonus"].asInt64(), 1767225600);
    EXPECT_EQ(globals["designResolution"][1].asFloat(), 568.0f);
}

TEST_F(StateDumpTest, SoundsAndHostCallsAreThoseSinceThePreviousDump) {
    StateDump dump(false);
    engine::AudioEngine::shared().playEffect("pop.mp3");
    // The arguments follow the JNI signature (IJ)V, an int and then a long. The dump keeps the
    // order of calls and of arguments, so args[1] of the first call is 2500.
    engine::HostBridge::shared().call("games/core/CoreActivity", "submitScore", "(IJ)V",
                                      {int32_t{1}, int64_t{2500}});
    engine::HostBridge::shared().call("games/core/CoreActivity", "openURL", "(Ljava/lang/String;)V",
                                      {std::string("https://x")});
    const Json::Value first = dump.take(director());
    ASSERT_EQ(first["sounds"].size(), 1u);
    EXPECT_EQ(first["sounds"][0].asString(), "pop.mp3");
    ASSERT_EQ(first["hostCalls"].size(), 2u);
    EXPECT_EQ(first["hostCalls"][0]["method"].asString(), "submitScore");
    EXPECT_EQ(first["hostCalls"][0]["args"][1].asInt64(), 2500);
    EXPECT_EQ(first["hostCalls"][1]["args"][0].asString(), "https://x");

    // Nothing was played or called since the first dump, so both lists must be empty: taking a
    // dump uses up what it reported.
    const Json::Value second = dump.take(director());
    EXPECT_EQ(second["sounds"].size(), 0u);
    EXPECT_EQ(second["hostCalls"].size(), 0u);
}

TEST_F(StateDumpTest, PopupsAndPlayStateOfTheRunningScene) {
    auto* layer = engine::createAutoreleased<FakePlayLayer>();
    ASSERT_NE(layer, nullptr);
    // A dumper returns false for a layer that is not its own, and the cast decides that. The
    // registry is shared and can outlive this test, so the lambda captures nothing and reaches the
    // layer only through its argument.
    PlayStateDumpers::shared().add([](GameBaseLayer& candidate, Json::Value& play) {
        auto* fake = dynamic_cast<FakePlayLayer*>(&candidate);
        if (!fake) return false;
        play["score"] = fake->score;
        return true;
    });
    director().runWithScene(sceneWith(layer));
    runFrames(1);
    // No frame runs between this call and the dump, so the popup must be listed at once.
    layer->showLoadingIndicator();
    StateDump dump(false);
    const Json::Value value = dump.take(director());
    EXPECT_EQ(value["scenes"][0].asString(), "FakePlayLayer");
    ASSERT_EQ(value["popups"].size(), 1u);
    EXPECT_EQ(value["popups"][0].asString(), "LoadingIndicatorLayer");
    EXPECT_EQ(value["play"]["score"].asInt(), 1234);
}

TEST_F(StateDumpTest, TreeNodesCarryTheirLookAndWorldBox) {
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(10, 20);
    layer->setScale(0.5f);
    // With the layer's and the label's anchors at the lower left corner, a position names that
    // corner and scaling leaves it in place, so the world box follows from positions and scale
    // alone.
    layer->setAnchorPoint({0, 0});
    engine::Label* label = engine::Label::createWithTTF("Hi", "fonts/UVNBoQuen.ttf", 12, {40, 10});
    label->setAnchorPoint({0, 0});
    label->setPosition(4, 6);
    label->setTag(7);
    layer->addChild(label, 3);
    director().runWithScene(sceneWith(layer));
    runFrames(1);
    StateDump dump(true);
    const Json::Value tree = dump.take(director())["tree"];
    EXPECT_EQ(tree["class"].asString(), "Scene");
    // The way down is scene, layer, label: the scene's first child is the layer, and the layer's
    // first child is the label.
    const Json::Value& node = tree["children"][0]["children"][0];
    EXPECT_EQ(node["class"].asString(), "Label");
    EXPECT_EQ(node["text"].asString(), "Hi");
    EXPECT_EQ(node["tag"].asInt(), 7);
    EXPECT_EQ(node["z"].asInt(), 3);
    EXPECT_EQ(node["opacity"].asInt(), 255);
    EXPECT_TRUE(node["visible"].asBool());
    // 10 + 4 × 0.5, 20 + 6 × 0.5; 40 × 10 halved.
    const Json::Value& box = node["worldBox"];
    EXPECT_FLOAT_EQ(box[0].asFloat(), 12);
    EXPECT_FLOAT_EQ(box[1].asFloat(), 23);
    EXPECT_FLOAT_EQ(box[2].asFloat(), 20);
    EXPECT_FLOAT_EQ(box[3].asFloat(), 5);
}

}  // namespace
}  // namespace driver
