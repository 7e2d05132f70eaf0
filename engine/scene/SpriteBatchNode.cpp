/*
 * Holds one texture and accepts only sprites that show it as children. Both factories end in
 * initWithTexture and return null when there is no texture.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename) {
    Texture* texture = TextureCache::shared().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createAutoreleasedWith<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, texture);
}

bool SpriteBatchNode::initWithTexture(Texture* texture) {
    _texture = texture;
    return texture != nullptr;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // The cast gives null for a null child as well as for other node types, so this one test
    // refuses both. A refused child is never passed to Node::addChild.
    if (!sprite || sprite->getTexture() != _texture.get()) {
        log("SpriteBatchNode: only sprites of its own texture may be added");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

}  // namespace engine
