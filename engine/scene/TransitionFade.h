#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

// Wraps a scene so that replacing or pushing it fades through a colour: the outgoing scene fades
// out in the first half of `duration`, the wrapped one in during the second. The director
// unwraps it; the wrapper itself never runs.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    using Scene::init;
    bool init(float duration, Scene* scene, const Color3B& color);

    float getDuration() const { return _duration; }
    Scene* getInScene() const { return _inScene.get(); }
    const Color3B& getFadeColor() const { return _fadeColor; }
    std::string getDescription() const override { return "TransitionFade"; }

private:
    float _duration = 0;
    RefPtr<Scene> _inScene;
    Color3B _fadeColor;
};

}  // namespace engine
