#pragma once

#include "engine/core/RefPtr.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/PlayMode.h"

namespace engine {
class Label;
class Node;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

// The Time Trial play scene: a level of a fixed number of rows to clear as fast as possible. The
// shared play field in its Time Trial form (through the hooks below), a grid that stands still
// between shots, comes down to close the gap cleared eggs leave and rises a row after a miss
// below the launcher line, the final line's sparks once the level's top is in view, the clock,
// the progress bar and the finish. It runs on timed callbacks only; the finish stops them all.
//
// Files by concept: TimeTrialScene.cpp (creation, state, clock, progress, pause, dump),
// TimeTrialSceneLayout.cpp (the HUD), TimeTrialSceneGrid.cpp (lay-out hooks, the grid's moves,
// the final line, the finish), TimeTrialSceneShots.cpp (dealing, the top row, matching hooks,
// effects).
class TimeTrialScene : public PlayFieldLayer, public PlayMode {
public:
    static constexpr int TAG_TIME_LABEL = 2;
    static constexpr int TAG_CHARACTER = 12;
    static constexpr int TAG_CLEARED = 15;
    static constexpr int TAG_PROGRESS_FRAME = 22;
    static constexpr int TAG_PROGRESS_BAR = 23;
    static constexpr int TAG_PROGRESS_FLAG = 24;
    static constexpr int TAG_MOVE_DOWN_ACTION = 1;
    static constexpr int TAG_MOVE_UP_ACTION = 2;
    static constexpr int EGGS_TO_LAY_OUT = 133;

    static engine::Scene* createScene(GameSkills skill);
    static TimeTrialScene* create(GameSkills skill);
    ~TimeTrialScene() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    std::string getDescription() const override { return "TimeTrialScene"; }

    using PlayFieldLayer::init;
    virtual bool init(GameSkills skill);

    void dumpPlayState(Json::Value& play) const override;

    // Read access for tests and the driver.
    float getPlayTime() const { return _playTime; }
    bool isFinished() const { return _isFinished; }

protected:
    friend struct engine::RefFactory;
    friend class TimeTrialSceneProbe;  // tests build small states by hand

    TimeTrialScene();

    // ---- Set-up, state, clock and progress (TimeTrialScene.cpp, TimeTrialSceneLayout.cpp) ------
    void initGlobalVariables();
    void initInterface();
    void layOutProgress();
    void layOutFinalLine();
    void startingGame();
    void showPlayingTime(float dt);
    void updatePlayingStatus();
    void onPauseScreenOpened() override { _isBackFromPause = true; }

    // ---- Grid motion, final line and finish (TimeTrialSceneGrid.cpp) -----------------------------
    using PlayMode::ballsMovingDown;
    void ballsMovingDown();
    void ballsMovingUp(int rows);
    void stopMovingUpDown();
    void runFinalLineEffect();
    void stopFinalLineEffect();
    void showGameOver();
    void showGameOverMsg();
    void moveToTimeTrialResultScene(float dt);
    // The field's eggs by colour for the grid check; colours 6 … 9 only where the level has them.
    void markColorOnField(int color, bool (&onField)[10]) const;
    void stopDealingColorsGone(const bool (&onField)[10]);
    engine::Vec2 toSceneFromGrid(const engine::Vec2& gridPoint) const;

    // Lay-out hooks.
    void prepareLayout(bool keep) override;
    void onFirstEggMeasured() override;
    float layoutRowY(int row) const override;
    bool isCeilingRow(int row) const override { return row == _totalRows; }

    // ---- Shots (TimeTrialSceneShots.cpp) ----------------------------------------------------------
    engine::Vec2 computeLaunchPoint() const override;
    void onEggFired(engine::Sprite* egg) override;
    int drawSpareEggColor() override;
    float launchLineY() const override { return _aim.launchPoint.y; }
    float guideCeilingY() const override { return _finalLineY; }
    void onShotTouched() override { ++_eggsLeft; }
    bool placeAboveTopRow() override;
    // −1 while some opaque egg lies at or above the flying egg, else the top row's y (0 if none).
    float checkCollisionWithTopWallOnHighestBall(engine::Sprite* egg) const;
    void onEggSnapped(engine::Sprite* egg, float lowestScannedScreenY) override;
    float breakTopLimitY() const override;
    void onBeforeBreak() override;
    bool isDropStart(engine::Sprite* egg) const override;
    void onEggsDropped(int count) override { _eggsDropped += count; }
    float dropShardTopY() const override { return _finalLineY; }
    void onShotMissed() override;
    void onShotScored(bool bomb) override;
    void onEggLeftPlay(engine::Sprite* egg) override { _edgeEggs.eraseObject(egg); }
    // The shot is over: the eggs around it are forgotten and the bar follows the field.
    void endShot();
    bool isOpaqueVisible(const engine::Sprite* egg) const;

    bool isPlayOver() const override { return _isFinished; }
    bool isFieldBusy() const override { return _isGridMoving; }
    bool isShootingClosed() const override { return _isFinished; }

    // ---- Effects ---------------------------------------------------------------------------------
    void eggExplosionAnimation(const engine::Vec2& scenePoint) override;
    void breakEggEffect(engine::Sprite* egg);
    void runEffectForBrokenEggs(const EggList& eggs) override;

    // ---- Members of this mode (the play field's are in PlayFieldLayer) ---------------------------
    float _playTime = 0;
    int _rowsCleared = 0;
    int _eggsBroken = 0;
    int _eggsDropped = 0;
    engine::Sprite* _rubberBand = nullptr;
    engine::Label* _timeLabel = nullptr;
    engine::ProgressTimer* _progressBar = nullptr;
    engine::Sprite* _progressTrack = nullptr;
    engine::Sprite* _progressFlag = nullptr;
    float _lowestEggY = 0;
    bool _isBackFromPause = false;
    bool _isGridMoving = false;
    bool _isFinished = false;
    engine::Sprite* _finalLineHolder = nullptr;
    engine::ParticleSystem* _finalLineEmitter = nullptr;
    int _totalRows = 0;
    int _totalEggs = 0;
    int _rowBalance = 0;
    int _eggsLeft = 0;
    float _finalLineY = 0;
    // Not in the scene: one sprite per colour still dealt, tagged colour − 1.
    engine::RefPtr<engine::Node> _colorSet;
    EggList _edgeEggs;
};
