#pragma once

#include <cstdint>
#include <limits>

#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/PlayMode.h"
#include "game/popups/AskShowAnswerDelegate.h"

namespace engine {
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace engine

// The Classic play scene: the shared play field plus the sinking grid with its warning and game
// over, shaking eggs and babies, bonus eggs, the Whirley, the bolt and bomb, the save-life offer
// and the HUD. It runs on timed callbacks only; starting the game-over sequence stops them all.
//
// Files by concept: EndlessScene.cpp (creation, state, clock, dump), EndlessSceneLayout.cpp (the
// HUD), EndlessSceneDescent.cpp (descent, push-ups, warning, game over), EndlessSceneBonuses.cpp
// (shaking, babies, bonus eggs), EndlessSceneWhirley.cpp (the bird, the bolt, the bomb),
// EndlessSceneEffects.cpp (bursts and shards), EndlessSceneSaveLife.cpp (the offer and the
// rewarded video).
class EndlessScene : public PlayFieldLayer, public PlayMode, public AskShowAnswerDelegate {
public:
    static constexpr int TAG_SCORE_LABEL = 2;
    static constexpr int TAG_SCORE_GAIN = 7;
    static constexpr int TAG_WHIRLEY = 8;
    static constexpr int TAG_WHIRLEY_EGG = 9;
    static constexpr int TAG_BABY = 11;
    static constexpr int TAG_BOLT_BACKDROP = 12;
    static constexpr int TAG_CHARACTER = 15;
    static constexpr int TAG_TALK_AREA = 16;
    static constexpr int TAG_COMBO_LABEL = 17;
    static constexpr int TAG_GAME_OVER = 18;
    static constexpr int TAG_DESCENT_ACTION = 1;
    static constexpr int TAG_ASCENT_ACTION = 2;
    static constexpr int TAG_SHAKE_ACTION = 3;
    static constexpr int Z_EFFECT = -5;
    static constexpr int Z_SAVE_LIFE_DIALOG = 200;
    static constexpr int EGGS_TO_LAY_OUT = 95;
    static constexpr int WARNING_LAST_TICK = 26;  // the game ends on the tick after it

    static engine::Scene* createScene(GameSkills skill);
    static EndlessScene* create(GameSkills skill);
    ~EndlessScene() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    std::string getDescription() const override { return "EndlessScene"; }

    void onReceivedRewardWatchVideo(const char* amount) override;
    void onCloseRewardWatchVideo() override;
    void onFailToShowWatchVideo() override;

    using PlayFieldLayer::init;
    virtual bool init(GameSkills skill);
    void onSelectedUsingGem(int gemCost) override;
    void onSelectedViewFreeVideo() override;
    void onTimeOut() override;

    void dumpPlayState(Json::Value& play) const override;

    // Read access for tests and the driver.
    int64_t getScore() const { return _score; }
    float getPlayTime() const { return _playTime; }
    bool isGameOver() const { return _isGameOver; }
    int getSaveLifeOffers() const { return _saveLifeOffers; }

protected:
    friend struct engine::RefFactory;
    friend class EndlessSceneProbe;  // tests build small states by hand

    EndlessScene() : PlayFieldLayer(this) {}

    // ---- Set-up, state and HUD (EndlessScene.cpp, EndlessSceneLayout.cpp) -----------------------
    void initGlobalVariables();
    void resetAllParameters();
    void initInterface();
    void gameTimeCounter(float dt);
    void showScore(float dt);
    void startPlayCallbacks();
    void layOutGemCounter();
    engine::Node* pauseButton() const;

    // ---- Descent, push-ups, warning and game over (EndlessSceneDescent.cpp) --------------------
    void ballsMovingDown(bool restart) override;
    void changeMovingDownSpeed(int lowestEggY);
    void ballsMovingDownChecker(float dt);
    void ballsMovingUp(int rows);
    void ballsMovingUpChecker(float dt);
    void gameOverWarning(float dt);
    void showGameOver();
    void dropAllEggs(float dt);
    void breakAllEggs(float dt);
    void breakEggEffectForGameOver(engine::Sprite* egg, const engine::Vec2& point);
    void showGameOverMsg(float dt);
    void moveToEndlessResultScene(float dt);
    struct GridScan {
        int lowestY;
        int highestY;
    };
    // The smallest and largest truncated egg y outside the launcher and the flight; with
    // `listDanger` the eggs on or below the game-over line join `_dangerEggs`.
    GridScan scanGrid(bool listDanger);

    // ---- Bonuses and babies (EndlessSceneBonuses.cpp) -------------------------------------------
    void addOneBonus(engine::Sprite* egg) override;
    void chkForDestroyBonus(engine::Sprite* egg) override;
    void hatchBabyIfShaking(engine::Sprite* egg) override;
    bool isLightBonusRunning() override;
    void applyUpBonus() override;
    void updateShakingVariables();
    void shakeEggs(float dt);
    void pickShakingEggs();

    // ---- The Whirley, the bolt and the bomb (EndlessSceneWhirley.cpp) ---------------------------
    void initBird();
    void birdFly(float dt);
    void birdFlying(float dt);
    void birdWingsAnimation(engine::Sprite* bird);
    bool isCollisionWithBird() override;
    void initBolt() override;
    void startBolt() override;
    void boltControling(float dt);
    void boltProcessing(float dt);
    void endBolt();
    void loadBombIntoLauncher();
    void onBombLanded(const engine::Vec2& p) override;
    void attachWhirleyEgg();
    void rewardWhirleyHit();

    // ---- Effects (EndlessSceneEffects.cpp) -------------------------------------------------------
    void removeSpriteAfterExplosion(engine::Node* sender, engine::Node* node);
    void eggExplosionAnimation(const engine::Vec2& scenePoint) override;
    void bombExplosionAnimation(const engine::Vec2& scenePoint);
    void breakEggEffect(engine::Sprite* egg, bool isWhirleyEgg);
    void runEffectForBrokenEggs(const EggList& eggs) override;

    // ---- HUD hooks of the play field ------------------------------------------------------------
    bool isPlayOver() const override { return _isGameOver; }
    bool isFieldBusy() const override { return _isMovingUp || _boltTicks != 0; }
    void onPauseScreenOpened() override { _isBackFromPause = true; }
    void hideComboCallout() override;
    void showComboCallout(const char* text) override;
    void updateScoreHud(int64_t points) override;
    void onEggLeftPlay(engine::Sprite* egg) override;

    // ---- Where the modes differ: the Classic answers are the play field's shared rules ---------
    void prepareLayout(bool keep) override { chooseColorsBySkill(keep); }
    float layoutRowY(int row) const override { return rowYAboveBase(row); }
    engine::Vec2 computeLaunchPoint() const override { return launchPointUnderGun(); }
    int drawSpareEggColor() override { return drawEggColor(); }
    float launchLineY() const override { return _gunLineY; }
    float guideCeilingY() const override { return _screenSize.height; }
    float breakTopLimitY() const override { return topBandY(); }
    bool isDropStart(engine::Sprite* egg) const override { return hangsWithoutHold(egg); }
    // Every dropped egg may throw a shard: nothing of the Classic field is out of sight.
    float dropShardTopY() const override { return std::numeric_limits<float>::max(); }
    void onShotMissed() override { endChain(); }
    void onShotScored(bool bomb) override { scoreChainShot(bomb); }

    // ---- Save life (EndlessSceneSaveLife.cpp) ----------------------------------------------------
    void showAskSaveLifeMessage(float dt);
    void doSaveLife();
    void logSaveLifeEvent(const char* pattern, const char* parameter, int64_t value);

    // ---- Members of this mode (the play field's are in PlayFieldLayer) ---------------------------
    float _playTime = 0;
    int _babiesHatched = 0;
    int _whirleysWhacked = 0;
    int64_t _finalScore = 0;
    int _videoReward = 0;
    engine::Sprite* _boltBackdrop = nullptr;
    engine::Label* _scoreLabel = nullptr;
    engine::Label* _comboLabel = nullptr;
    engine::Label* _scoreGainLabel = nullptr;
    engine::Sprite* _talkArea = nullptr;
    EggList _dangerEggs;
    engine::Sprite* _whirley = nullptr;
    engine::Sprite* _whirleyEgg = nullptr;
    bool _isWhirleyGone = false;
    bool _isBackFromPause = false;
    float _ascentStartY = 0;
    bool _isMovingUp = false;
    float _whirleyStep = 0;
    int _boltLength = 10;
    int _boltTicks = 0;
    bool _isGameOver = false;
    int _warningTicks = 0;
    int _lightBonusOn = 0;
    int _upBonus = 0;
    bool _bonusPending = false;
    int64_t _lightBonusDuration = 60000;
    int64_t _lightBonusStart = 0;  // logic ms
    int _rowsToRise = 0;
    EggList _shakingEggs;
    int _shakeInterval = 10;
    int _shakeDuration = 0;
    int _shakeCount = 0;
    int _shakeStagger = 0;
    engine::Sprite* _gemCounter = nullptr;
    engine::Label* _gemLabel = nullptr;
    int _saveLifeOffers = 0;
    // Set while the offer's video plays: host video events at any other time are not answers.
    bool _isWaitingForVideo = false;
};
