#pragma once

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/event/Touch.h"
#include "engine/platform/sdl/Application.h"
#include "engine/render/Renderer.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/AppGeometry.h"
#include "game/app/GlobalConstant.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/PlayMode.h"
#include "playfield/PlayFieldProbe.h"

namespace game::testing {

// A play field with the Classic defaults and hooks that only record what they were asked, laid
// out like the Classic scene's screen (320 × 480, launcher at the bottom centre).
class TestField : public PlayFieldLayer, public PlayMode {
public:
    TestField() : PlayFieldLayer(this) {}

    // `eggs` eggs laid out by the real lay-out; 0 gives an empty grid for hand-built cases.
    bool init(GameSkills skill, int eggs) {
        if (!GameBaseLayer::init()) return false;
        _skill = skill;
        _screenSize = {320, 480};
        _gunLineY = 0.14f * 480;
        _gridBaseY = 0.5f * 480;
        _gun = engine::Sprite::create("gun.png");
        _gun->setPosition(160, _gun->getContentSize().height / 2);
        addChild(_gun, -98, 5);
        _aim.minX = static_cast<int>(160 - 0.65f * _gun->getContentSize().width);
        _aim.maxX = static_cast<int>(160 + 0.65f * _gun->getContentSize().width);
        _character = engine::Sprite::create("character2.png");
        if (!_character) _character = engine::Sprite::create();
        addChild(_character, 10, 15);
        _nextEggSign = engine::Sprite::create();
        _nextEggSign->setPosition(0.8f * 320, 20);
        addChild(_nextEggSign, 10);
        auto* pause = engine::Sprite::create();
        pause->setContentSize({30, 30});
        pause->setPosition(300, 460);
        addChild(pause, 11, TAG_PAUSE_BUTTON);
        createTouchListener();
        // One egg measures the sizes; a hand-built grid then takes it away again.
        _eggSerial = eggs > 0 ? eggs : 1;
        initAllEggs(false);
        if (eggs == 0) removeEggFromPlay(_grid.all().front());
        armFlightStep();
        return true;
    }

    // An egg of the colour at a honeycomb cell (row 0 the lowest), marker hidden.
    engine::Sprite* put(int color, int row, int column) {
        const int chance = _dynamiteChance;
        _dynamiteChance = -1;
        engine::Sprite* egg = makeEgg(color, false);
        _dynamiteChance = chance;
        addGridEgg(egg, ++_eggSerial, {columnX(row, column), layoutRowY(row)});
        return egg;
    }
    float rowY(int row) const { return layoutRowY(row); }
    float colX(int row, int column) const { return columnX(row, column); }
    // Reloads the launcher with an egg of the colour.
    void loadColor(int color) {
        engine::Sprite* old = _bulletEggs.front();
        const engine::Vec2 at = old->getPosition();
        removeEggFromPlay(old);
        _bulletEggs.erase(0);
        engine::Sprite* egg = makeEgg(color, true);
        const int serial = ++_eggSerial;
        _queueBatch->addChild(egg, serial, serial);
        egg->setPosition(at);
        _bulletEggs.insert(0, egg);
        _grid.add(egg);
    }
    // Fires the loaded egg along `slope` from where it sits, as a release would.
    void fireWithSlope(float slope) {
        _aim.isAimSet = true;
        shootBullet({0, 0});
        _aim.shotSlope = slope;
    }

    // Hook records.
    bool lightBonus = false;
    int bolts = 0;
    int missed = 0;
    std::vector<std::string> callouts;
    std::vector<long> points;

    // The play field's own operations, for the tests.
    using PlayFieldLayer::addOneRow;
    using PlayFieldLayer::drawEggColor;
    using PlayFieldLayer::dropUnderBalls;
    using PlayFieldLayer::getOneColorArrEgg;
    using PlayFieldLayer::removeEggFromOneColorStyleArray;

    // The Classic answers.
    void prepareLayout(bool keep) override { chooseColorsBySkill(keep); }
    float layoutRowY(int row) const override { return rowYAboveBase(row); }
    engine::Vec2 computeLaunchPoint() const override { return launchPointUnderGun(); }
    int drawSpareEggColor() override { return drawEggColor(); }
    float launchLineY() const override { return _gunLineY; }
    float guideCeilingY() const override { return _screenSize.height; }
    float breakTopLimitY() const override { return topBandY(); }
    bool isDropStart(engine::Sprite* egg) const override { return hangsWithoutHold(egg); }
    float dropShardTopY() const override { return std::numeric_limits<float>::max(); }
    void onShotScored(bool bomb) override { scoreChainShot(bomb); }

    bool isLightBonusRunning() override { return lightBonus; }
    void startBolt() override { ++bolts; }
    void showComboCallout(const char* text) override { callouts.emplace_back(text); }
    void updateScoreHud(long p) override { points.push_back(p); }
    void onShotMissed() override {
        ++missed;
        endChain();
    }
};

// A headless application with the generated pictures and the eggs' sheet, a seeded generator,
// and the test field running in a scene.
class PlayFieldTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(screen.open());
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("eggs.plist"));
        srand48(12345);
    }
    void TearDown() override {
        probe.reset();
        field = nullptr;
        SceneTest::TearDown();  // the scenes go before the screen whose textures they hold
    }
    TestField* start(GameSkills skill, int eggs) {
        field = engine::createAutoreleased<TestField>(skill, eggs);
        probe = std::make_unique<PlayFieldProbe>(*field);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(field);
        director().runWithScene(scene);
        runFrames(1);
        return field;
    }
    engine::Touch* touch(int id, float x, float y) {
        touches.emplace_back(engine::Touch::create(id, field->convertToWorldSpace({x, y})));
        return touches.back().get();
    }
    void expectInvariants() {
        std::string why;
        EXPECT_TRUE(field->checkInvariants(&why)) << why;
    }

    HeadlessScreen screen;
    TestField* field = nullptr;
    std::unique_ptr<PlayFieldProbe> probe;
    std::vector<engine::RefPtr<engine::Touch>> touches;
};

}  // namespace game::testing
