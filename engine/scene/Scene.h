#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director runs: as big as the design resolution, lower-left at the origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }
};

}  // namespace engine
