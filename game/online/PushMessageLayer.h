#pragma once

#include "engine/scene/Layer.h"

class PushInfo;

// A banner with a pushed message's body that slides in at the top, stays four seconds and
// slides out. It takes no touches.
class PushMessageLayer : public engine::Layer {
public:
    static PushMessageLayer* create(PushInfo* push);
    using engine::Layer::init;
    bool init(PushInfo* push);
    void removeNodeFromParent(engine::Node* node);
    std::string getDescription() const override { return "PushMessageLayer"; }
};
