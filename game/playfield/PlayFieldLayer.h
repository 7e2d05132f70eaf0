#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefVector.h"
#include "engine/core/Vec2.h"
#include "game/app/GameEnums.h"
#include "game/playfield/AimState.h"
#include "game/playfield/EggGrid.h"
#include "game/playfield/FlightState.h"
#include "game/playfield/HowToPlayHold.h"
#include "game/playfield/PlayFieldView.h"
#include "game/playfield/PlayMode.h"
#include "game/playfield/PlayRules.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace engine {
class Action;
class Event;
class EventListenerTouchOneByOne;
class Renderer;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine


// The play field shared by both play scenes: the egg grid and its lists, aiming with the band and
// the trajectory guide, the launcher queue, the flight and snapping of a shot, matching, dropping
// and the Classic score. `EndlessScene` and `TimeTrialScene` derive from it and implement
// `PlayMode`, which the field calls for what only their mode does; the shared operations are
// written here once.
//
// Coordinates: grid eggs are children of `_eggBatch`, which moves as a whole (grid coordinates);
// launcher eggs and the egg in flight are children of `_queueBatch`, which stays at the origin,
// so their positions are the scene's own. The lists of eggs in play are `_grid` (EggGrid); an egg's
// colour code is written on the sprite itself (EggCode).
//
// Members the scene's own layout must set before `initAllEggs`: `_skill`, `_screenSize`,
// `_gridBaseY`, `_gunLineY`, `_gun`, `_character`, `_nextEggSign`, `_aim.minX`, `_aim.maxX` and
// `_eggSerial` (the number of eggs to lay out). Do not redeclare any member of this class in a
// subclass: the shared code would read the base's copy.
class PlayFieldLayer : public GameBaseLayer {
public:
    static constexpr int COLOR_COUNT_MAX = eggcode::COLOR_COUNT_MAX;
    static constexpr int NO_COLOR = eggcode::NO_COLOR;
    static constexpr int BOMB_OPACITY = eggcode::BOMB_OPACITY;
    static constexpr int TAG_BONUS_CHILD = 5;
    static constexpr int TAG_REST_MARK = 6;
    static constexpr int TAG_AIM_POINTER = 6;
    static constexpr int TAG_BACKGROUND = 0;
    static constexpr int TAG_PAUSE_BUTTON = 3;
    static constexpr int TAG_RUBBER_BAND = 4;
    static constexpr int TAG_GUN = 5;
    static constexpr int TAG_LOADED_BOMB = 13;
    static constexpr int LIGHT_BONUS_CODE = 10;
    static constexpr int CEILING_ROW_EGGS = 12;

    friend class PlayFieldProbe;  // tests build small states by hand

    ~PlayFieldLayer() override;
    std::string getDescription() const override { return "PlayFieldLayer"; }

    // Touch hooks, bound to `_touchListener`; public so that the autoplayer drives the same path.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The draw hook: queues `onDraw` for this frame.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;

    // Everything in play that lives in the play field: the members (named without the leading
    // underscore), `eggs` (every egg in play in order) and `queue` (serials of the launcher,
    // 0 for a bomb). Subclasses add their own members and call this first.
    virtual void dumpPlayState(Json::Value& play) const;

    // True when the grid's lists agree with the batches, the launcher queue, the break list and
    // the shot (EggGrid::checkInvariants); always once the play is over. `why` gets the first fault.
    bool checkInvariants(std::string* why) const;

    // Read access for tests, the driver and the autoplayer.
    const EggList& getAllEggs() const { return _grid.all(); }
    const EggList& getBulletEggs() const { return _bulletEggs; }
    bool isFlying() const { return _flight.isFlying; }
    bool isTouchEnabled() const;
    // Where shots start, and how far above it a touch must be to point the aim (scene units).
    engine::Vec2 getLaunchPoint() const { return _aim.launchPoint; }
    float getPointingHeight() const { return _rules.aimMoveThreshold * static_cast<float>(_eggHeight); }
    float getShotSlope() const { return _aim.shotSlope; }
    const engine::Size& getScreenSize() const { return _screenSize; }
    // What the autoplayer reads of the field.
    PlayFieldView view() const;
    // The first-game guide over this field, while it holds the field still (else null).
    HowToPlayLayer* getHowToPlay() const { return _howToPlayHold.getGuide(); }

    // ---- The pause screen ---------------------------------------------------------------------
    // Pushes the pause screen over this game, as its pause button does; false (nothing opens)
    // once the play is over or when no pause screen can be made.
    bool openPauseScreen();
    // Whether the game is in play with nothing over it: its scene runs and is not changing, and
    // no pop-up, first-game guide or end of the game covers the field.
    bool isOpenToPlay() const;
    // Coming back from the background: the running scene's game, when it is open to play,
    // opens its pause screen. False when nothing opened.
    static bool pauseGameInPlay();

protected:
    // The scene deriving from this field and answering for its mode.
    explicit PlayFieldLayer(PlayMode* mode) : _mode(*mode) {}

    // A new scene holding the play layer (when there is one), scaled by the content scale and
    // shifted by the layer adjustment as both play scenes are.
    static engine::Scene* sceneScaledAndShifted(PlayFieldLayer* layer);
    // The start both play scenes' `init` share: the base layer, the skill, no banner, the random
    // seed and the sprite sheets the mode draws from.
    bool initPlayScene(GAME_MODE mode, GameSkills skill, std::initializer_list<const char*> sheets);

    // ---- Egg grid and layout ------------------------------------------------------------------
    // Builds both batch nodes and lays out a new grid and launcher; `keep` (a saved life) keeps
    // the colour count and the dynamite chance.
    void initAllEggs(bool keep);
    void initEggsFromPlist(bool keep);
    // One new row one row pitch above the top row, then the descent restarts.
    void addOneRow();
    // One new row k row pitches above the top row; the grid is not moved.
    void addOneRow(int k);
    // Lays row `_rowsLaid` k pitches above `_topEggY`; the egg of `bonusColumn` (if any) is
    // offered a bonus. The mode's ceiling row is wider, hidden and transparent.
    void layOneRow(int k, int bonusColumn);
    // A grid egg's hidden rest mark at its own position.
    void addOneChild(engine::Sprite* egg);
    void addEggIntoOneColorStyleArray(engine::Sprite* egg, int code);
    void removeEggFromOneColorStyleArray(engine::Sprite* egg, int code);
    const EggList& getOneColorArrEgg(int code) const { return _grid.ofCode(code); }
    void addOneDynomite(engine::Sprite* egg, int code, bool hide);
    void dynomiteAnimation(engine::Sprite* marker);
    // A colour 1 … `_colorCount` by the mode's draw.
    int drawEggColor();
    // A new egg sprite of the colour with its marker (not yet added anywhere).
    engine::Sprite* makeEgg(int color, bool hideMarker);
    // Adds a made egg to `_eggBatch` (z −serial, tag serial) and the lists.
    void addGridEgg(engine::Sprite* egg, int serial, const engine::Vec2& position);
    // x of column j on a row of that parity.
    float columnX(int row, int column) const;
    // Shows and animates a hidden marker with the grid egg's chance.
    void rollDynamiteMarker(engine::Sprite* marker);
    // Takes an egg out of play: its batch, the grid's lists, the subclass's lists.
    void removeEggFromPlay(engine::Sprite* egg);

    // ---- Aiming and the trajectory guide ------------------------------------------------------
    void createTouchListener();
    void enableTouchScreen();
    // Only draws: the band and the guide's pieces that `stepAim` left.
    void onDraw(engine::Renderer& renderer, const engine::AffineTransform& transform);
    // Arms the aim's step after each frame's logic (once; with the touch listener).
    void armAimStep();
    // The aim's slope, the pulled-back egg, the launcher's rotation and the guide, in every frame
    // the field is drawn, as the rules read them.
    void stepAim();
    // The field is in the scene this frame draws, and it and its parents are visible.
    bool isDrawnThisFrame() const;
    // The guide's walk from `start` along `_shotSlope`; the end point is not used.
    void shootPointerBullet(const engine::Vec2& start, const engine::Vec2& end);
    void addArrowPiece(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Color4F& color);
    // The slope for the current aim (pointing above `threshold` egg heights over the launch
    // point, dragging otherwise); keeps the previous slope when the aim gives no direction.
    float aimSlope(float thresholdFactor) const;
    engine::Vec2 toScene(const engine::Vec2& touchLocation) const;
    engine::Sprite* loadedEgg() const;
    void drawBand(engine::Renderer& renderer, bool stretched);
    void layOutGuide();
    void pullLoadedEggAlongAim(float slope);

    // ---- Shot queue and firing ----------------------------------------------------------------
    void initBullets();
    void checkForShoot(const engine::Vec2& point);
    void shootBullet(const engine::Vec2& point);
    void addBallIntoArrayAndBatch();
    void bulletEggPassing(engine::Sprite* egg, float duration, const engine::Vec2& p1, const engine::Vec2& p2,
                          const engine::Vec2& end);
    void pickupBall();
    void character2ContinuePlay();
    engine::Action* createRepeatAction(engine::Sprite* sprite);
    engine::Sprite* makeLauncherEgg(int color, const engine::Vec2& position);
    void createAimingSprites(const engine::Vec2& slotPosition);

    // ---- Flight, wall bounce and snapping -----------------------------------------------------
    void checkForCollision(float dt);
    void checkCollisionWithWall(float dx, float dy);
    void stopFlyingNow();
    void setPosForShootedBullet();
    void stopedFlying();
    // Arms / disarms the flight step (a timed callback of the scene, key "checkForCollision",
    // every 1/120 s): the scene arms it from `init` and after the bolt, and disarms it at the
    // bolt's start.
    void armFlightStep();
    void disarmFlightStep();
    // A shot that left the design area at the top: it stops there and counts as a miss.
    void endFlightAsMiss();
    // The contact test of one step; true when the flight ended this step.
    bool findContact(float dx, float dy);
    void beginSettling();
    // Joins the flying egg to the grid at a grid position.
    void joinGrid(engine::Sprite* egg, const engine::Vec2& gridPosition);
    engine::Vec2 sceneToGrid(const engine::Vec2& scenePoint) const;

    // ---- Matching, breaking and dropping ------------------------------------------------------
    void destroyBalls();
    void executeDestroyBalls(bool bomb);
    void dropUnderBalls(const engine::Vec2& p);
    bool chkHaveAnchorForBall(engine::Sprite* egg) const;
    bool isLauncherEgg(const engine::Sprite* egg) const;
    float gridY() const;
    // Breaks the listed eggs: side effects, shards, lists; returns the highest y broken.
    float breakListedEggs(float highestStart);
    // Grows the unsupported group starting at `start` into `group` (emptied when it reaches up).
    void growDropGroup(engine::Sprite* start, const std::vector<engine::Sprite*>& dropped,
                       std::vector<engine::Sprite*>& group) const;

    // ---- Screen frame shared by both modes (PlayFieldFrame.cpp) --------------------------------
    // The screen both modes share, in three steps so each mode adds its own pieces between
    // them in the order they stack. `field` places what the mode centres on its own size,
    // `game` what sits at the game area's edges (the same size in Time Trial).
    // Background, header (returned, for the mode's label), walls, band, grass, hidden character.
    engine::Sprite* layOutBackdrop(const engine::Size& field, const engine::Size& game, int characterTag);
    // The next-egg sign and the footer.
    void layOutNextEggSignAndFooter(const engine::Size& field);
    // The pause button in the top corner, the launcher and the aim's side limits.
    void layOutPauseAndGun(const engine::Size& field, const engine::Size& game);
    // The side walls, mirrored once more on screens wider than the field.
    void layOutWalls(const engine::Size& visible);
    // The footer, mirrored below it on screens taller than the field.
    void layOutFooter(const engine::Size& visible);
    // The background (child tag 0) follows the brightness setting.
    void applyBackgroundBrightness();

    // ---- Effects shared by both modes ------------------------------------------------------------
    // Plays the frames pattern 1 … frames once, 0.075 s each, at a scene point, then removes itself.
    void playEffectFrames(const char* framePattern, int frames, const engine::Vec2& scenePoint);
    // The shard of a broken egg, from its place in `parent` down out of the screen along a
    // random curve; the egg then loses its children.
    void throwShard(engine::Sprite* egg, engine::Node* parent, const std::string& frame);

    // ---- Scoring and combos --------------------------------------------------------------------
    void scoreCaculating();
    void showComboCalloutForChain();

    // ---- Shared rules a mode's answers may use (PlayMode) -------------------------------------
    // The difficulty's colour count and dynamite chance (kept with `keep`).
    void chooseColorsBySkill(bool keep);
    // y of a laid-out row's centres: row pitches above the base line.
    float rowYAboveBase(int row) const;
    // Half an egg below the gun line, under the gun.
    engine::Vec2 launchPointUnderGun() const;
    // The top band: eggs at or above it never break.
    float topBandY() const { return _screenSize.height - static_cast<float>(_eggHeight); }
    // An egg that neither hangs from the top nor has an egg above it to hold on to.
    bool hangsWithoutHold(engine::Sprite* egg) const;
    // A miss ends the chain.
    void endChain();
    // A scoring shot: chain, score, sound, call-out.
    void scoreChainShot(bool bomb);

    // ---- Members: grid (lists hold references) -------------------------------------------------
    PlayMode& _mode;
    GAME_MODE _gameMode = MODE_ENDLESS;
    PlayRules _rules;
    GameSkills _skill = SKILL_EASY;
    engine::Size _screenSize;
    engine::SpriteBatchNode* _eggBatch = nullptr;
    engine::SpriteBatchNode* _queueBatch = nullptr;
    EggGrid _grid;
    int _eggSerial = 0;
    int _eggsPerRow = 10;
    int _rowsLaid = 0;
    int _colorCount = 0;
    int _dynamiteChance = 0;
    int _eggWidth = 0;
    int _eggHeight = 0;
    engine::Size _eggSize;
    float _eggSpan = 0;
    float _collisionDiameter = 0;
    float _gridLeftX = 0;
    float _gridBaseY = 0;
    float _topEggY = 0;  // whole units in the Classic mode
    int _rowAddLineY = 0;
    float _anchorLineY = 0;  // whole units in the Classic mode
    float _neighbourDistance = 0;
    float _blastRadius = 0;
    float _descentDistance = 0;
    float _descentDuration = 0;
    float _gunLineY = 0;

    // ---- Members: aiming ----------------------------------------------------------------------
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    AimState _aim;
    engine::Sprite* _launcherSlot = nullptr;
    std::array<engine::Sprite*, 10> _ropePoints{};
    engine::Sprite* _ropeAtEgg = nullptr;
    engine::Sprite* _aimPointer = nullptr;
    std::array<engine::Sprite*, 5> _pointerPoints{};
    engine::Sprite* _gun = nullptr;

    // ---- Members: queue and flight -------------------------------------------------------------
    EggList _bulletEggs;
    FlightState _flight;
    engine::Sprite* _character = nullptr;
    engine::Sprite* _nextEggSign = nullptr;

    // ---- Members: matching and score -----------------------------------------------------------
    EggList _destroyList;
    int _shotEggCount = 0;
    engine::Vec2 _scoreGainPos;
    int64_t _score = 0;
    int _chainCount = 0;
    int _comboKind = COMBO_NONE;
    int _bestCombo = COMBO_NONE;
    int _babyKind = BABY_NONE;
    int _bonusMultiplier = BONUS_NONE;

    // ---- Members: the first-game guide and the pause -------------------------------------------
    HowToPlayHold _howToPlayHold;
    // Whether touch was on when the pause screen opened. The button opens it only then; coming
    // back may open it while a shot's hand-over or the Time Trial slide-in holds touch off, and
    // those give touch back themselves when they end, so a return must not give it back sooner.
    bool _touchOnAtPause = true;

private:
    // One polygon of the guide, as the aim's step laid it out for the draw.
    struct GuidePiece {
        std::array<engine::Vec2, 7> points;
        size_t count;
        engine::Color4F color;
    };
    std::vector<GuidePiece> _guidePieces;
    int _aimStepHook = 0;
    // Grid positions of the eggs the guide can meet, refilled each frame without allocating.
    std::vector<engine::Vec2> _guideEggPositions;
};
