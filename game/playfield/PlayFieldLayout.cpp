/*
 * Builds the egg field, adds rows to it, and gives eggs their colour, dynamite marker and looping
 * animation. A full layout runs through initAllEggs: new sprite batches, then as many eggs as
 * _eggSerial says, then the launcher eggs, which need the size measured from the first egg. Later
 * rows follow the same column pattern but take their height from _topEggY. _rowsLaid decides by
 * its parity whether the next row is the shorter or the shifted one. The _mode object is asked for
 * row heights and told when steps are done.
 */
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/TextUtils.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/PlayFieldRandom.h"

namespace {

constexpr int GRID_BATCH_Z = -11;
constexpr int QUEUE_BATCH_Z = 1;
// Staggered rows overlap: their centres lie 0.9 of an egg height apart, the same step with which
// chkHaveAnchorForBall probes upwards.
constexpr float ROW_PITCH = 0.9f;

// Even rows hold one egg fewer because they start half an egg further right: with eggsPerRow 10,
// row 0 has 9 eggs and row 1 has 10.
int rowLength(int row, int eggsPerRow) { return row % 2 == 0 ? eggsPerRow - 1 : eggsPerRow; }

}  // namespace

void PlayFieldLayer::initAllEggs(bool keep) {
    _topEggY = 0;
    if (_eggBatch) removeChild(_eggBatch, true);
    if (_queueBatch) removeChild(_queueBatch, true);
    _eggBatch = engine::SpriteBatchNode::create("eggs.png");
    _queueBatch = engine::SpriteBatchNode::create("eggs.png");
    if (!_eggBatch || !_queueBatch) {
        // The batch already logged the missing picture; an empty field stays playable (no shots).
        _eggBatch = _queueBatch = nullptr;
        return;
    }
    addChild(_eggBatch, GRID_BATCH_Z);
    addChild(_queueBatch, QUEUE_BATCH_Z);

    initEggsFromPlist(keep);
    // The top line is read before initBullets, because that call appends launcher eggs to _grid
    // and back() would then be one of them.
    if (!_grid.empty()) {
        const float lastY = _grid.all().back()->getPositionY();
        _topEggY = _rules.integerGridLines ? std::trunc(lastY) : lastY;
        _rowAddLineY = static_cast<int>(lastY);
    }
    initBullets();
    _mode.initBolt();
    _descentDistance = 10.0f * static_cast<float>(_eggHeight);
    _descentDuration = 100;
}

// With keep set, the colour count and dynamite chance stay as they are. A skill other than the two
// named gets six colours.
void PlayFieldLayer::chooseColorsBySkill(bool keep) {
    if (keep) return;
    switch (_skill) {
        case SKILL_EASY:
            _colorCount = 3;
            _dynamiteChance = 70;
            break;
        case SKILL_NORMAL:
            _colorCount = 4;
            _dynamiteChance = 50;
            break;
        default:
            _colorCount = 6;
            _dynamiteChance = 30;
            break;
    }
}

// Gives the centre line of a row: base 100, egg height 40 and row 2 give 100 + 20 + 72 = 192.
float PlayFieldLayer::rowYAboveBase(int row) const {
    const float h = static_cast<float>(_eggHeight);
    return _gridBaseY + 0.5f * h + static_cast<float>(row) * ROW_PITCH * h;
}

// Odd rows start half an egg to the left. With _gridLeftX 44 and width 40, column 1 lies at 84 in
// an even row and at 64 in an odd one.
float PlayFieldLayer::columnX(int row, int column) const {
    const float w = static_cast<float>(_eggWidth);
    const float first = row % 2 == 0 ? _gridLeftX : _gridLeftX - 0.5f * w;
    return first + static_cast<float>(column) * w;
}

void PlayFieldLayer::initEggsFromPlist(bool keep) {
    _eggWidth = 0;
    _eggHeight = 0;
    _rowsLaid = 0;
    _mode.prepareLayout(keep);
    // Read after prepareLayout, so that a count set by that hook takes effect.
    const int count = _eggSerial;
    int column = 0;
    for (int serial = 1; serial <= count; ++serial) {
        const int color = drawEggColor();
        engine::Sprite* egg = engine::Sprite::createWithSpriteFrameName(format("egg%i.png", color));
        // A skipped egg uses up its serial but no column, so the next egg takes its place;
        // layOneRow leaves a gap instead.
        if (!egg) continue;  // the frame cache logged it; a missing picture must not break the lists
        const int code = eggcode::codeOfColor(color);
        _eggBatch->addChild(egg, -serial, serial);
        _grid.add(egg, code);
        // columnX and the distances at the end are computed from these sizes, so they are taken
        // before the first egg is positioned.
        if (serial == 1) {
            _eggSize = egg->getContentSize();
            _eggWidth = static_cast<int>(_eggSize.width);
            _eggHeight = static_cast<int>(_eggSize.height);
            _eggSpan = _eggSize.width;
            _collisionDiameter = 2 * (static_cast<float>(_eggWidth) * _rules.collisionFactor);
            _mode.onFirstEggMeasured();
        }
        // Zero stands for an unset left edge; another value is kept.
        if (_gridLeftX == 0) _gridLeftX = 1.1f * static_cast<float>(_eggWidth);
        const engine::Vec2 position{columnX(_rowsLaid, column), _mode.layoutRowY(_rowsLaid)};
        egg->setPosition(position);
        if (serial == 1) _anchorLineY = _rules.integerGridLines ? std::trunc(position.y) : position.y;
        addOneDynomite(egg, code, false);
        if (_rules.restMarks) addOneChild(egg);
        if (++column == rowLength(_rowsLaid, _eggsPerRow)) {
            ++_rowsLaid;
            column = 0;
        }
    }
    _eggSerial = count;
    const float sixTenths = 0.6f * static_cast<float>(_eggHeight);
    // With height 40, neighbours count below 48 and the blast below 96. For a square egg a
    // diagonal neighbour is about 41 away and the next but one in its row 80, so the first
    // distance takes in direct neighbours alone.
    _neighbourDistance = sixTenths * 2;
    _blastRadius = sixTenths * 4;
}

void PlayFieldLayer::addOneRow() {
    // Rounds to a column from 0 to 10; a column past the row's last egg matches nothing, and that
    // row gets no bonus.
    const int bonusColumn = static_cast<int>(playfield::unitRandom() * 10 + 0.5f);
    layOneRow(1, bonusColumn);
    _mode.ballsMovingDown(true);
}

void PlayFieldLayer::addOneRow(int k) { layOneRow(k, -1); }

// Lays the row k pitches above _topEggY, which it does not move: with the top at 300 and height
// 40, k = 1 gives 336 and k = 2 gives 372. A bonusColumn of -1 matches no egg.
void PlayFieldLayer::layOneRow(int k, int bonusColumn) {
    const int row = _rowsLaid;
    const bool ceiling = _mode.isCeilingRow(row);
    const int count = ceiling ? CEILING_ROW_EGGS : rowLength(row, _eggsPerRow);
    // The ceiling row reaches one egg further out on each side, so that it holds every column.
    const float shift = ceiling ? static_cast<float>(_eggWidth) : 0.0f;
    const float y = std::trunc(_topEggY + ROW_PITCH * static_cast<float>(_eggHeight) * static_cast<float>(k));
    for (int column = 0; column < count; ++column) {
        engine::Sprite* egg = makeEgg(drawEggColor(), false);
        if (!egg) continue;
        const int serial = ++_eggSerial;
        addGridEgg(egg, serial, {std::trunc(columnX(row, column) - shift), y});
        if (column == bonusColumn) _mode.addOneBonus(egg);
        // Ceiling eggs are unseen but stay in _grid, so chkHaveAnchorForBall can still find them
        // as a hold.
        if (ceiling) {
            egg->setOpacity(0);
            egg->setVisible(false);
        }
        if (_rules.restMarks) addOneChild(egg);
    }
    ++_rowsLaid;
}

engine::Sprite* PlayFieldLayer::makeEgg(int color, bool hideMarker) {
    engine::Sprite* egg = engine::Sprite::createWithSpriteFrameName(format("egg%i.png", color));
    if (!egg) return nullptr;
    addOneDynomite(egg, eggcode::codeOfColor(color), hideMarker);
    return egg;
}

void PlayFieldLayer::addGridEgg(engine::Sprite* egg, int serial, const engine::Vec2& position) {
    _eggBatch->addChild(egg, -serial, serial);
    _grid.add(egg);
    egg->setPosition(position);
}

// The mark copies the egg's position, so the egg has to be placed first.
void PlayFieldLayer::addOneChild(engine::Sprite* egg) {
    engine::Sprite* mark = engine::Sprite::create("pointer_bullet.png");
    if (!mark) mark = engine::Sprite::create();
    egg->addChild(mark, 0, TAG_REST_MARK);
    mark->setPosition(egg->getPosition());
    mark->setVisible(false);
}

void PlayFieldLayer::addEggIntoOneColorStyleArray(engine::Sprite* egg, int code) { _grid.addToColorList(egg, code); }

void PlayFieldLayer::removeEggFromOneColorStyleArray(engine::Sprite* egg, int code) {
    _grid.removeFromColorList(egg, code);
}

int PlayFieldLayer::drawEggColor() {
    const int n = _colorCount > 0 ? _colorCount : 1;
    if (_rules.uniformColorDraw) return static_cast<int>(playfield::wholeRandom() % n) + 1;
    // Adding a half before cutting, then capping, weights the ends: with four colours a draw below
    // 0.125 gives colour 1, and one from 0.625 up gives colour 4.
    int d = static_cast<int>(playfield::unitRandom() * static_cast<float>(n) + 0.5f);
    if (d >= n) d = n - 1;
    return d + 1;
}

void PlayFieldLayer::addOneDynomite(engine::Sprite* egg, int code, bool hide) {
    int level;
    if (_rules.uniformColorDraw) {
        level = 1 + static_cast<int>(playfield::wholeRandom() % 3);
    } else {
        int k = static_cast<int>(3 * playfield::unitRandom() + 0.5f);
        if (k > 2) k = 2;
        level = k + 1;
    }
    engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(format("dynomit%i_1.png", level));
    if (!marker) marker = engine::Sprite::create();
    // The z order carries the colour code and the tag carries the level, which dynomiteAnimation
    // reads back. An empty sprite keeps both when the picture is missing.
    egg->addChild(marker, code, level);
    static constexpr float X_BY_LEVEL[] = {0.5f, 0.46f, 0.48f};
    const engine::Size size = egg->getContentSize();
    marker->setPosition(X_BY_LEVEL[level - 1] * size.width, 0.5f * size.height);
    // A hidden marker skips the chance draw; rollDynamiteMarker can light it later.
    if (hide) {
        marker->setVisible(false);
        return;
    }
    const int p = static_cast<int>(100 * playfield::unitRandom());
    marker->setVisible(p <= _dynamiteChance);
    if (p <= _dynamiteChance) dynomiteAnimation(marker);
}

void PlayFieldLayer::rollDynamiteMarker(engine::Sprite* marker) {
    if (!marker) return;
    const int r = _rules.uniformColorDraw ? static_cast<int>(playfield::wholeRandom() % 100)
                                          : static_cast<int>(100 * playfield::unitRandom());
    if (r > _dynamiteChance) return;
    marker->setVisible(true);
    dynomiteAnimation(marker);
}

void PlayFieldLayer::dynomiteAnimation(engine::Sprite* marker) {
    static constexpr int FRAME_ORDER[3][3] = {{1, 2, 3}, {1, 3, 2}, {3, 2, 1}};
    const int level = marker->getTag();
    if (level < 1 || level > 3) return;
    engine::RefVector<engine::SpriteFrame> frames;
    for (int step : FRAME_ORDER[level - 1]) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::shared().getSpriteFrameByName(format("dynomit%i_%i.png", level, step));
        if (frame) frames.pushBack(frame);
    }
    if (frames.empty()) return;
    marker->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.1f))));
}

void PlayFieldLayer::removeEggFromPlay(engine::Sprite* egg) {
    // Parent and grid may hold the last references, so this one keeps the egg alive until the hook
    // has seen it.
    engine::RefPtr<engine::Sprite> keep(egg);
    if (egg->getParent()) egg->removeFromParentAndCleanup(false);
    _grid.remove(egg);
    _mode.onEggLeftPlay(egg);
}
