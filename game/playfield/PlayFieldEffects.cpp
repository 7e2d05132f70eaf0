/*
 * Plays short-lived sprites over the field: a burst of animation frames, and a shard that falls
 * off an egg along a curve. Both are added to this layer at the same depth and end with
 * thenRemove, so nobody else has to track or delete them.
 */
#include "engine/action/Actions.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameManager.h"
#include "game/app/TextUtils.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/PlayFieldRandom.h"

namespace {

// Above the grid's batch node (−11), below the launcher's (1).
constexpr int Z_EFFECT = -5;
constexpr float EFFECT_FRAME_SECONDS = 0.075f;
constexpr double SHORTEST_SHARD_SECONDS = 0.6;

// Runs the action and then takes the node off its parent, so the node must not be used after that.
engine::Action* thenRemove(engine::FiniteTimeAction* action) {
    return engine::Sequence::create(action, engine::CallFuncN::create([](engine::Node* node) {
                                        node->removeFromParentAndCleanup(true);
                                    }));
}

}  // namespace

// `framePattern` must take one integer, and frames are numbered from 1 to `frames`. Frame 1 also
// makes the sprite, so without it nothing is shown.
void PlayFieldLayer::playEffectFrames(const char* framePattern, int frames, const engine::Vec2& scenePoint) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    auto* animation = engine::Animation::create();
    for (int i = 1; i <= frames; ++i)
        if (engine::SpriteFrame* frame = cache.getSpriteFrameByName(format(framePattern, i)))
            animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(EFFECT_FRAME_SECONDS);
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName(format(framePattern, 1));
    if (!burst) return;
    burst->setPosition(scenePoint);
    addChild(burst, Z_EFFECT);
    // Timed by the frame count, so a sheet that lacks frames still removes its burst on time.
    burst->runAction(thenRemove(engine::Spawn::create(
        engine::Animate::create(animation), engine::DelayTime::create(EFFECT_FRAME_SECONDS * static_cast<float>(frames)))));
}

void PlayFieldLayer::throwShard(engine::Sprite* egg, engine::Node* parent, const std::string& frame) {
    if (!parent) {
        egg->removeAllChildrenWithCleanup(true);
        return;
    }
    // The egg's position is relative to its parent, so it is converted through world space to this
    // layer, where the shard is added.
    const engine::Vec2 start = convertToNodeSpace(parent->convertToWorldSpace(egg->getPosition()));
    if (engine::Sprite* shard = engine::Sprite::createWithSpriteFrameName(frame)) {
        addChild(shard, Z_EFFECT);
        shard->setPosition(start);
        const float w = static_cast<float>(_eggWidth), h = static_cast<float>(_eggHeight);
        // A shard from higher up drifts further and falls longer.
        const float d = start.y / GameManager::designResolutionSize.height;
        // One random number picks the side and further ones the distances, so both parts of the
        // drift go the same way. With w 40, d 0.5, a start at x 100 and a drift of 30 to the
        // right, x1 is 130 and x2 is 150.
        const double side = playfield::unitRandom();
        const float drift = playfield::unitRandom() * 1.5f * w;
        const float x1 = side >= 0.5 ? start.x + drift : start.x - drift;
        const float x2 = side >= 0.5 ? x1 + w * d : x1 - w * d;
        engine::BezierConfig path;
        path.controlPoint_1 = start;
        path.controlPoint_2 = {x1, start.y - playfield::unitRandom() * 3 * h};
        // Ends one egg height below this layer's zero line, so the shard falls past it before
        // being removed.
        path.endPosition = {x2, -h};
        // The height fraction doubles as the time in seconds, but not below 0.6: a start at 0.5 of
        // the design height takes 0.6 s, one at 0.9 takes 0.9 s.
        const float duration = static_cast<double>(d) < SHORTEST_SHARD_SECONDS ? 0.6f : d;
        shard->runAction(thenRemove(engine::BezierTo::create(duration, path)));
    }
    // This also removes the marker that holds the colour code, so EggGrid::remove called after it
    // would no longer find the egg's colour list.
    egg->removeAllChildrenWithCleanup(true);
}
