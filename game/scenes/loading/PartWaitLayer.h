#pragma once

#include <functional>
#include <string>

#include "game/scenes/base/GameBaseLayer.h"

namespace engine {
class ProgressTimer;
class Scene;
}  // namespace engine

// Stands in for a scene whose resource part has not arrived: the splash with its bar showing the
// part's download, then a fade into the scene, which is made only once its files are here (the
// sheets that load on the part's arrival are in by then). Every way into a play scene comes
// through sceneFor, so none opens files still on their way.
class PartWaitLayer : public GameBaseLayer {
public:
    using SceneMaker = std::function<engine::Scene*()>;
    static constexpr float FADE_SECONDS = 0.5f;

    // make() at once when the part is present, else a scene that waits for it.
    static engine::Scene* sceneFor(const std::string& part, SceneMaker make);

    void onEnterTransitionDidFinish() override;
    std::string getDescription() const override { return "PartWaitLayer"; }

    const std::string& getPart() const { return _part; }
    engine::ProgressTimer* getProgressBar() const { return _progressBar; }

protected:
    friend struct engine::RefFactory;
    PartWaitLayer() = default;

    using GameBaseLayer::init;
    bool init(const std::string& part, SceneMaker make);
    void followPart(float dt);
    void openScene();

    std::string _part;
    SceneMaker _make;
    engine::ProgressTimer* _progressBar = nullptr;
};
