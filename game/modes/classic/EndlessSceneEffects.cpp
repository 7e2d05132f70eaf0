#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/modes/classic/ClassicRules.h"
#include "game/modes/classic/EndlessScene.h"

void EndlessScene::removeSpriteAfterExplosion(engine::Node*, engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void EndlessScene::playFramesOnce(const char* framePattern, int frames, const engine::Vec2& scenePoint) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    auto* animation = engine::Animation::create();
    for (int i = 1; i <= frames; ++i)
        if (engine::SpriteFrame* frame = cache.getSpriteFrameByName(format(framePattern, i)))
            animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(0.075f);
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName(format(framePattern, 1));
    if (!burst) return;
    burst->setPosition(scenePoint);
    addChild(burst, Z_EFFECT);
    // Timed by the frame count, so a sheet that lacks frames still removes its burst on time.
    burst->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(animation), engine::DelayTime::create(0.075f * frames)),
        engine::CallFuncN::create([this](engine::Node* node) { removeSpriteAfterExplosion(this, node); })));
}

void EndlessScene::eggExplosionAnimation(const engine::Vec2& scenePoint) { playFramesOnce("fire%i.png", 11, scenePoint); }

void EndlessScene::bombExplosionAnimation(const engine::Vec2& scenePoint) {
    playFramesOnce("fire_bomb%i.png", 10, scenePoint);
    GameUtils::playSoundEffect(SE_BOMB);
}

void EndlessScene::breakEggEffect(engine::Sprite* egg, bool isWhirleyEgg) {
    const int color = colorOfCode(eggColorCode(egg));
    engine::Node* parent = isWhirleyEgg ? static_cast<engine::Node*>(_whirley) : _eggBatch;
    if (color == 0 || !parent) {
        egg->removeAllChildrenWithCleanup(true);
        return;
    }
    const engine::Vec2 start = convertToNodeSpace(parent->convertToWorldSpace(egg->getPosition()));
    const bool stars = !isWhirleyEgg && _chainCount >= 2;
    engine::Sprite* shard = engine::Sprite::createWithSpriteFrameName(
        stars ? std::string("broken_stars.png") : format("broken_piece%i.png", color));
    if (shard) {
        addChild(shard, Z_EFFECT);
        shard->setPosition(start);
        const float w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
        const float d = start.y / GameManager::designResolutionSize.height;
        const double r = ClassicRules::randomUnit();
        const float drift = static_cast<float>(ClassicRules::randomUnit()) * 1.5f * w;
        const float x1 = r >= 0.5 ? start.x + drift : start.x - drift;
        const float x2 = r >= 0.5 ? x1 + w * d : x1 - w * d;
        engine::BezierConfig path;
        path.controlPoint_1 = start;
        path.controlPoint_2 = {x1, start.y - static_cast<float>(ClassicRules::randomUnit()) * 3 * h};
        path.endPosition = {x2, -h};
        const float duration = static_cast<double>(d) < 0.6 ? 0.6f : d;
        shard->runAction(engine::Sequence::create(
            engine::BezierTo::create(duration, path),
            engine::CallFuncN::create([this](engine::Node* node) { removeSpriteAfterExplosion(this, node); })));
    }
    egg->removeAllChildrenWithCleanup(true);
}

void EndlessScene::runEffectForBrokenEggs(const EggList& eggs) {
    const EggList copy = eggs;  // the list may be emptied by its owner while shards start
    for (engine::Sprite* egg : copy) breakEggEffect(egg, false);
}
