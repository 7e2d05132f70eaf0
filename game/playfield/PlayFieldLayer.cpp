#include "game/playfield/PlayFieldLayer.h"

#include "engine/event/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

int eggColorCode(const engine::Node* egg) {
    if (!egg || egg->getChildren().empty()) return PlayFieldLayer::NO_COLOR;
    return egg->getChildren().front()->getLocalZOrder();
}

int colorOfCode(int code) { return code <= -11 && code >= -27 ? -code - 10 : 0; }

bool isBomb(const engine::Node* node) { return node && node->getOpacity() == PlayFieldLayer::BOMB_OPACITY; }

engine::Sprite* dynamiteMarker(const engine::Node* egg) {
    if (!egg || egg->getChildren().empty()) return nullptr;
    return dynamic_cast<engine::Sprite*>(egg->getChildren().front());
}

PlayFieldLayer::PlayFieldLayer() = default;

PlayFieldLayer::~PlayFieldLayer() {
    setFlyingEgg(nullptr);
    setHitEgg(nullptr);
    if (_touchListener) _touchListener->release();
}

bool PlayFieldLayer::isTouchEnabled() const { return _touchListener && _touchListener->isEnabled(); }

void PlayFieldLayer::setFlyingEgg(engine::Sprite* egg) {
    if (egg) egg->retain();
    if (_flyingEgg) _flyingEgg->release();
    _flyingEgg = egg;
}

void PlayFieldLayer::setHitEgg(engine::Sprite* egg) {
    if (egg) egg->retain();
    if (_hitEgg) _hitEgg->release();
    _hitEgg = egg;
}

bool PlayFieldLayer::isLauncherEgg(const engine::Sprite* egg) const { return _bulletEggs.contains(egg); }

float PlayFieldLayer::gridY() const { return _eggBatch ? _eggBatch->getPositionY() : 0.0f; }

engine::Sprite* PlayFieldLayer::loadedEgg() const { return _bulletEggs.empty() ? nullptr : _bulletEggs.front(); }

engine::Vec2 PlayFieldLayer::sceneToGrid(const engine::Vec2& scenePoint) const {
    if (!_eggBatch || !_queueBatch) return scenePoint;
    return _eggBatch->convertToNodeSpace(_queueBatch->convertToWorldSpace(scenePoint));
}
