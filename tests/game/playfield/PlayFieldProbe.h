#pragma once

#include "engine/event/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/playfield/PlayFieldLayer.h"

// Opens the shared play field's members to the tests by name, so that a test never reads a
// member itself and a renamed member is fixed here once. The scenes' own probes build on it.
// What a test sets comes back as a reference.
class PlayFieldProbe {
public:
    explicit PlayFieldProbe(PlayFieldLayer& field) : f(field) {}

    // The lists and batches of the eggs in play
    const EggList& allEggs() const { return f._grid.all(); }
    EggList& bulletEggs() { return f._bulletEggs; }
    engine::SpriteBatchNode* eggBatch() { return f._eggBatch; }
    engine::SpriteBatchNode* queueBatch() { return f._queueBatch; }
    int& eggSerial() { return f._eggSerial; }

    // Sizes and lines of the layout
    int eggWidth() const { return f._eggWidth; }
    int eggHeight() const { return f._eggHeight; }
    float eggSpan() const { return f._eggSpan; }
    float collisionDiameter() const { return f._collisionDiameter; }
    float gridLeftX() const { return f._gridLeftX; }
    float gridBaseY() const { return f._gridBaseY; }
    float& gunLineY() { return f._gunLineY; }
    float& topEggY() { return f._topEggY; }
    float& anchorLineY() { return f._anchorLineY; }
    int& rowsLaid() { return f._rowsLaid; }
    int& colorCount() { return f._colorCount; }
    int& dynamiteChance() { return f._dynamiteChance; }
    float& descentDuration() { return f._descentDuration; }

    // Aiming and the shot
    AimState& aim() { return f._aim; }
    FlightState& flight() { return f._flight; }
    bool& isFlying() { return f._flight.isFlying; }
    engine::Sprite* launcherSlot() { return f._launcherSlot; }
    engine::Sprite* aimPointer() { return f._aimPointer; }
    void setTouchEnabled(bool on) { f._touchListener->setEnabled(on); }

    // Matching and the score
    int& shotEggCount() { return f._shotEggCount; }
    int& chainCount() { return f._chainCount; }
    int comboKind() const { return f._comboKind; }
    int& bestCombo() { return f._bestCombo; }
    long& score() { return f._score; }
    int& babyKind() { return f._babyKind; }
    int& bonusMultiplier() { return f._bonusMultiplier; }

private:
    PlayFieldLayer& f;
};
