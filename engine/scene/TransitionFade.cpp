/*
 * Builds a scene that just stores the wrapped scene, the colour and the duration; without a scene
 * to wrap, create returns null.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) return nullptr;
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    Scene::init();
    // A negative duration counts as 0.
    _duration = std::max(0.0f, duration);
    _inScene = scene;
    _fadeColor = color;
    return true;
}

}  // namespace engine
