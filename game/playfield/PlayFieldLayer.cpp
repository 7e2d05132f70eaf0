/*
 * Holds the field's teardown and small queries about touch, launcher eggs and the grid's place.
 * The queries give a plain fallback, such as false, null or 0, while what they read is missing.
 */
#include "game/playfield/PlayFieldLayer.h"

#include "engine/director/Director.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/replay/Recorder.h"

PlayFieldLayer::~PlayFieldLayer() {
    // A hook left registered would outlive the layer; 0 means none was armed.
    if (_aimStepHook) engine::Director::getInstance()->removeAfterLogicHook(_aimStepHook);
    replay::Recorder::shared().forgetGame(this);
}

bool PlayFieldLayer::isTouchEnabled() const { return _touchListener && _touchListener->isEnabled(); }

bool PlayFieldLayer::isLauncherEgg(const engine::Sprite* egg) const { return _bulletEggs.contains(egg); }

float PlayFieldLayer::gridY() const { return _eggBatch ? _eggBatch->getPositionY() : 0.0f; }

engine::Sprite* PlayFieldLayer::loadedEgg() const { return _bulletEggs.empty() ? nullptr : _bulletEggs.front(); }

engine::Vec2 PlayFieldLayer::sceneToGrid(const engine::Vec2& scenePoint) const {
    if (!_eggBatch || !_queueBatch) return scenePoint;
    // Passing through world space accounts for how far the grid batch has moved.
    return _eggBatch->convertToNodeSpace(_queueBatch->convertToWorldSpace(scenePoint));
}
