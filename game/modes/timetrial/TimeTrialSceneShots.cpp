/*
 * Carries a shot through this mode's rules: the launch point, the colour dealt, joining the top
 * row, and what follows a hit or a miss. `_colorSet` holds the colours that may be dealt; the grid
 * check takes colours out and firing puts them back. Landing records `_lowestEggY`, which decides
 * whether a miss lifts the grid. Before a break the neighbours of the doomed eggs are gathered in
 * `_edgeEggs`, the places where a drop may start, and `endShot` forgets them. `_eggsLeft` must be
 * up to date by then, because the progress bar is drawn from it.
 */
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameUtils.h"
#include "game/app/TextUtils.h"
#include "game/modes/timetrial/TimeTrialRules.h"
#include "game/modes/timetrial/TimeTrialScene.h"
#include "game/playfield/PlayFieldRandom.h"

namespace {

constexpr int TOP_ROW_PLACES = 9;

}  // namespace

// ---- Launcher ----------------------------------------------------------------------------------------

engine::Vec2 TimeTrialScene::computeLaunchPoint() const {
    if (!_gun) return {0.5f * _screenSize.width, 0.25f * static_cast<float>(_eggHeight)};
    return {_gun->getPositionX(), _gun->getPositionY() + 0.25f * static_cast<float>(_eggHeight)};
}

void TimeTrialScene::onEggFired(engine::Sprite* egg) {
    // A fired colour is on the field again: it may be dealt again.
    const int color = colorOfCode(eggColorCode(egg));
    // Code 0 has no colour to deal. A colour already in the set is not added twice, which would
    // double its chance in `drawSpareEggColor`.
    if (color == 0 || _colorSet->getChildByTag(color - 1)) return;
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(format("egg%i.png", color)))
        _colorSet->addChild(sprite, color - 1, color - 1);
}

int TimeTrialScene::drawSpareEggColor() {
    const auto& colors = _colorSet->getChildren();
    // An empty set only follows an empty field; any colour of the level is then as good.
    if (colors.empty()) return drawEggColor();
    const long n = static_cast<long>(colors.size());
    // Picks among the colours left, not all of the level's: with tags 0, 2 and 4 in the set, index
    // 1 deals colour 3.
    long index = playfield::wholeRandom() % n;
    if (index > n - 1) index = n - 1;
    return colors.at(static_cast<size_t>(index))->getTag() + 1;
}

// ---- The top row ---------------------------------------------------------------------------------------

bool TimeTrialScene::isOpaqueVisible(const engine::Sprite* egg) const {
    // Stricter than the survey in `ballsMovingDown`: an egg partly faded out still counts there
    // but not here.
    return egg->isVisible() && egg->getOpacity() == 255;
}

float TimeTrialScene::checkCollisionWithTopWallOnHighestBall(engine::Sprite* egg) const {
    // Brought into the batch's space, where the other eggs' positions are kept, so the heights can
    // be compared directly.
    const float flyingY = sceneToGrid(egg->getPosition()).y;
    float highest = 0;
    for (engine::Sprite* other : _grid.all()) {
        if (other == egg || isLauncherEgg(other) || !isOpaqueVisible(other)) continue;
        if (other->getPositionY() >= flyingY) return -1;
        highest = std::max(highest, other->getPositionY());
    }
    return highest;
}

bool TimeTrialScene::placeAboveTopRow() {
    engine::Sprite* egg = _flight.egg.get();
    if (!egg || _flight.hasLanded) return false;
    const float topY = checkCollisionWithTopWallOnHighestBall(egg);
    // Turns away both -1, an egg level with or above the shot, and 0, no egg to measure by.
    if (!(topY > 0)) return false;
    _flight.hasTouched = true;
    engine::logAt(engine::LogLevel::DEBUG, "highestBallPositionY > 0");
    egg->stopAllActions();
    const engine::Vec2 at = sceneToGrid(egg->getPosition());
    const float w = static_cast<float>(_eggWidth);
    // The parity of the level's row count sets the offset. With `_gridLeftX` 50 and eggs 100 wide,
    // 30 rows start the places at 0 and 15 rows at 50.
    const float first = _totalRows % 2 == 0 ? _gridLeftX - 0.5f * w : _gridLeftX;
    float bestX = at.x, bestDistance = 1000;
    for (int j = 0; j < TOP_ROW_PLACES; ++j) {
        const float x = first + static_cast<float>(j) * w;
        const float distance = engine::Vec2{x, topY}.distance(at);
        // The strict test keeps the left one of two equally near places. If no place is nearer
        // than 1000, the egg keeps its own x.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestX = x;
        }
    }
    joinGrid(egg, {bestX, topY});
    // Settles like a contact, on the next action step: the lists must not change under the
    // contact test that asked.
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { destroyBalls(); }),
                                       engine::CallFunc::create([this] { stopedFlying(); })));
    return true;
}

void TimeTrialScene::onEggSnapped(engine::Sprite* egg, float lowestScannedScreenY) {
    // In scene units, as `onShotMissed` compares it with `_gunLineY`.
    _lowestEggY = std::min(lowestScannedScreenY, toSceneFromGrid(egg->getPosition()).y);
}

// ---- Matching ------------------------------------------------------------------------------------------

float TimeTrialScene::breakTopLimitY() const { return _finalLineY + 0.25f * static_cast<float>(_eggHeight); }

// Has to run while `_destroyList` is still full, since both the count and the search for
// neighbours read it.
void TimeTrialScene::onBeforeBreak() {
    _eggsBroken += static_cast<int>(_destroyList.size());
    _edgeEggs.clear();
    for (engine::Sprite* egg : _grid.all()) {
        if (isLauncherEgg(egg) || !isOpaqueVisible(egg) || egg == _flight.egg || _destroyList.contains(egg)) continue;
        for (engine::Sprite* listed : _destroyList)
            if (egg->getPosition().distance(listed->getPosition()) <= _neighbourDistance) {
                _edgeEggs.pushBack(egg);
                // One listed neighbour is enough; going on would add the same egg again.
                break;
            }
    }
}

bool TimeTrialScene::isDropStart(engine::Sprite* egg) const {
    if (!_edgeEggs.contains(egg) || !isOpaqueVisible(egg)) return false;
    // Edge eggs in the top half egg below the anchor line do not start a drop: with the line at
    // 1000 and eggs 100 high, 950 may start one and 960 may not.
    return !(static_cast<double>(egg->getPositionY()) > _anchorLineY - 0.5 * _eggHeight);
}

// A miss lifts the grid by one row if the lowest egg is below the launcher line, unless the field
// has overflowed and the shot stuck alone. Normal overflows at a row balance of 50 or at 385 eggs
// left.
void TimeTrialScene::onShotMissed() {
    const bool belowLauncher = _lowestEggY < _gunLineY;
    const bool overflowed = TimeTrialRules::hasOverflowed(_rowBalance, _totalRows, _eggsLeft, _totalEggs);
    if (_destroyList.size() == 1 && overflowed && belowLauncher) {
        // A full field must not grow further below the launcher: the lone egg breaks at once.
        engine::RefPtr<engine::Sprite> egg(_destroyList.front());
        // The local RefPtr keeps the egg alive after it leaves play, because `breakEggEffect`
        // still needs its colour and position.
        --_eggsLeft;
        removeEggFromPlay(egg.get());
        breakEggEffect(egg.get());
        _destroyList.clear();
        GameUtils::playSoundEffect(SE_BREAK_EGG);
    } else {
        GameUtils::playSoundEffect(SE_EGG_HIT);
        if (belowLauncher) ballsMovingUp(1);
    }
    endShot();
}

void TimeTrialScene::onShotScored(bool) {
    GameUtils::playSoundEffect(SE_BREAK_EGG);
    // Comes before `endShot`, which draws the bar from it. `onShotTouched` has already counted the
    // shot egg in.
    _eggsLeft -= _shotEggCount;
    ballsMovingDown();
    endShot();
}

void TimeTrialScene::endShot() {
    _edgeEggs.clear();
    updatePlayingStatus();
}

// ---- Effects ---------------------------------------------------------------------------------------------

void TimeTrialScene::eggExplosionAnimation(const engine::Vec2& scenePoint) { playEffectFrames("fire%i.png", 11, scenePoint); }

void TimeTrialScene::breakEggEffect(engine::Sprite* egg) {
    const int color = colorOfCode(eggColorCode(egg));
    // An egg without a colour has no shard picture to throw, so just its child nodes are removed.
    if (color == 0) {
        egg->removeAllChildrenWithCleanup(true);
        return;
    }
    throwShard(egg, _eggBatch, format("broken_piece%i.png", color));
}

void TimeTrialScene::runEffectForBrokenEggs(const EggList& eggs) {
    const EggList copy = eggs;  // the list may be emptied by its owner while shards start
    for (engine::Sprite* egg : copy) breakEggEffect(egg);
}
