#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "playfield/PlayFieldProbe.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/AppGeometry.h"
#include "game/popups/HowToPlaySeen.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/scenes/base/SceneDirectory.h"

// Opens the Time Trial scene's own members to the tests, which build small states by hand; the
// shared play field's come from PlayFieldProbe.
class TimeTrialSceneProbe : public PlayFieldProbe {
public:
    explicit TimeTrialSceneProbe(TimeTrialScene* scene) : PlayFieldProbe(*scene), s(*scene) {}
    TimeTrialScene& s;

    // Operations
    void gridCheck() { s.ballsMovingDown(); }
    void addOneRow(int k) { s.addOneRow(k); }
    void updatePlayingStatus() { s.updatePlayingStatus(); }
    int drawSpareEggColor() { return s.drawSpareEggColor(); }
    void onEggFired(engine::Sprite* egg) { s.onEggFired(egg); }
    void removeEggFromPlay(engine::Sprite* egg) { s.removeEggFromPlay(egg); }
    // A grid egg of the colour at a honeycomb cell (row 0 the lowest), marker hidden.
    engine::Sprite* put(int color, int row, int column) {
        const int chance = dynamiteChance();
        dynamiteChance() = -1;
        engine::Sprite* egg = s.makeEgg(color, false);
        dynamiteChance() = chance;
        s.addGridEgg(egg, ++eggSerial(), {s.columnX(row, column), s.layoutRowY(row)});
        return egg;
    }
    // Reloads the launcher with an egg of the colour.
    void loadColor(int color) {
        ASSERT_GT(color, 0);
        engine::Sprite* old = bulletEggs().front();
        const engine::Vec2 at = old->getPosition();
        s.removeEggFromPlay(old);
        bulletEggs().erase(0);
        engine::Sprite* egg = s.makeEgg(color, true);
        const int serial = ++eggSerial();
        queueBatch()->addChild(egg, serial, serial);
        egg->setPosition(at);
        bulletEggs().insert(0, egg);
        s._grid.add(egg);
    }
    // Fires the loaded egg straight up from under the launch point, as a release would.
    void fireStraightUp() {
        aim().isAimSet = true;
        aim().aimPoint = {aim().launchPoint.x, aim().launchPoint.y + 100};
        s.shootBullet({0, 0});
        flight().egg->setPosition(aim().launchPoint.x, flight().egg->getPositionY());
        aim().shotSlope = 0;
    }
    bool clockRuns() const { return s.isScheduled(&TimeTrialScene::showPlayingTime); }
    bool resultPending() const { return s.isScheduled(&TimeTrialScene::moveToTimeTrialResultScene); }
    std::vector<int> colorsDealt() const {
        std::vector<int> colors;
        for (engine::Node* sprite : s._colorSet->getChildren()) colors.push_back(sprite->getTag() + 1);
        return colors;
    }

    // Members
    int& totalRows() { return s._totalRows; }
    int& totalEggs() { return s._totalEggs; }
    int& rowBalance() { return s._rowBalance; }
    int& eggsLeft() { return s._eggsLeft; }
    int& rowsCleared() { return s._rowsCleared; }
    int& eggsBroken() { return s._eggsBroken; }
    int& eggsDropped() { return s._eggsDropped; }
    float& playTime() { return s._playTime; }
    float& lowestEggY() { return s._lowestEggY; }
    bool isGridMoving() const { return s._isGridMoving; }
    float finalLineY() const { return s._finalLineY; }
    float rowY(int row) const { return s.layoutRowY(row); }
    float progress() const { return s._progressBar->getPercentage(); }
    engine::Sprite* progressFlag() { return s._progressFlag; }
    float gridY() const { return s.gridY(); }
};

namespace game::testing {

// A Time Trial scene on Hard, running with the real art, standing after its slide-in; no
// picture it loads may be missing.
class TimeTrialSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::installImageDecoder();
        applyLaunchGeometry(director());
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        engine::setLogSink([this](const std::string& line) {
            if (line.find("missing picture") != std::string::npos) missing.push_back(line);
        });
        // Play from the first frame: the first-game guide would hold the field still.
        HowToPlaySeen::countAllAsSeen(engine::SettingsStore::shared());
        open(SKILL_HARD);
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        SceneDirectory::createTimeTrialResultScene = nullptr;
        probe.reset();
        SceneTest::TearDown();
        EXPECT_TRUE(missing.empty()) << missing.front();
    }
    void open(GameSkills skill) {
        engine::Scene* root = TimeTrialScene::createScene(skill);
        ASSERT_FALSE(root->getChildren().empty());
        scene = static_cast<TimeTrialScene*>(root->getChildren().at(0));
        probe = std::make_unique<TimeTrialSceneProbe>(scene);
        if (director().getRunningScene())
            director().replaceScene(root);
        else
            director().runWithScene(root);
        runFrames(100);  // past the 1.5 s slide-in
    }
    std::vector<engine::Sprite*> gridEggs() {
        std::vector<engine::Sprite*> eggs;
        for (engine::Sprite* egg : probe->allEggs())
            if (!probe->bulletEggs().contains(egg)) eggs.push_back(egg);
        return eggs;
    }
    // Takes every grid egg out of play, leaving the launcher.
    void clearGrid() {
        for (engine::Sprite* egg : gridEggs()) probe->removeEggFromPlay(egg);
    }
    // Frames until the shot in flight has settled (at most two seconds).
    void settle() {
        for (int i = 0; i < 120 && probe->isFlying(); ++i) runFrames(1);
        ASSERT_FALSE(probe->isFlying());
    }
    // A colour of the level that no grid egg within `reach` of the point has (0 when none: the
    // caller's fixture is then wrong).
    int colorAbsentNear(const engine::Vec2& gridPoint, float reach) {
        for (int color = 1; color <= probe->colorCount(); ++color) {
            bool near = false;
            for (engine::Sprite* egg : gridEggs())
                if (colorOfCode(eggColorCode(egg)) == color && egg->getPosition().distance(gridPoint) < reach)
                    near = true;
            if (!near) return color;
        }
        return 0;
    }
    void expectInvariants() {
        std::string why;
        EXPECT_TRUE(scene->checkInvariants(&why)) << why;
    }

    TimeTrialScene* scene = nullptr;
    std::unique_ptr<TimeTrialSceneProbe> probe;
    std::vector<std::string> missing;
};

}  // namespace game::testing
