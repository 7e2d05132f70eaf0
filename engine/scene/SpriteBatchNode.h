#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A parent for sprites that all show one texture, so the renderer can send them in one batch.
// A child with another texture is refused with a log line.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& filename);
    static SpriteBatchNode* createWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture);

    Texture* getTexture() const { return _texture.get(); }
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    std::string getDescription() const override { return "SpriteBatchNode"; }

private:
    RefPtr<Texture> _texture;
};

}  // namespace engine
