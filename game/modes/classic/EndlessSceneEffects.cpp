/*
 * Effects for broken and exploding eggs: frame animations at a scene point, and shards whose
 * picture and parent depend on the egg and the current chain.
 */
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/modes/classic/ClassicRules.h"
#include "game/modes/classic/EndlessScene.h"

// Last step of the effect sequences, removing the sprite that ran them; the first argument is not
// used.
void EndlessScene::removeSpriteAfterExplosion(engine::Node*, engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void EndlessScene::eggExplosionAnimation(const engine::Vec2& scenePoint) { playEffectFrames("fire%i.png", 11, scenePoint); }

void EndlessScene::bombExplosionAnimation(const engine::Vec2& scenePoint) {
    playEffectFrames("fire_bomb%i.png", 10, scenePoint);
    GameUtils::playSoundEffect(SE_BOMB);
}

void EndlessScene::breakEggEffect(engine::Sprite* egg, bool isWhirleyEgg) {
    const int color = colorOfCode(eggColorCode(egg));
    engine::Node* parent = isWhirleyEgg ? static_cast<engine::Node*>(_whirley) : _eggBatch;
    if (color == 0) parent = nullptr;  // no colour, no shard
    // From a chain of 2 on, grid eggs throw stars instead of coloured pieces. The carried egg
    // keeps its coloured piece, and its shard belongs to the bird, not the batch.
    const bool stars = !isWhirleyEgg && _chainCount >= 2;
    throwShard(egg, parent, stars ? std::string("broken_stars.png") : format("broken_piece%i.png", color));
}

void EndlessScene::runEffectForBrokenEggs(const EggList& eggs) {
    const EggList copy = eggs;  // the list may be emptied by its owner while shards start
    for (engine::Sprite* egg : copy) breakEggEffect(egg, false);
}
