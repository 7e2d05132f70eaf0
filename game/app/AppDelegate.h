#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Scene;
}

// What the game asks of its drawing context: 8 bits per colour channel and alpha, a 24-bit depth
// and an 8-bit stencil buffer.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

// The application delegate: the hooks the platform shell calls at start, on going to the
// background and on coming back. It fixes the screen geometry, the resource search paths and
// the first scene; the shell owns the window and the loop.
class AppDelegate {
public:
    static constexpr float ANIMATION_INTERVAL = 1.0f / 60;

    // `resourceRoot` prefixes every search path; empty means the working directory.
    explicit AppDelegate(std::string resourceRoot = "");

    // Graphics-context hook. The desktop renderer draws 2D textured triangles only, so these
    // are a statement of what the game needs rather than settings anyone applies.
    void initGLContextAttrs() { _glContextAttrs = GLContextAttrs{}; }
    const GLContextAttrs& getGLContextAttrs() const { return _glContextAttrs; }

    // Launch hook: geometry from the device frame, content scale, search paths, first scene.
    bool applicationDidFinishLaunching();
    // Drawing stops and starts again; timers, actions and sound are left alone, but a game in
    // play comes back with its pause screen open (unless a pop-up, the guide, the pause screen
    // or the end of the game already covers it).
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    bool isAnimating() const { return _animating; }
    float getAnimationInterval() const { return _animationInterval; }

    // The device frame the geometry is computed from, when it is not the view's own frame
    // (a window that shows a phone-sized frame smaller).
    void setLaunchFrameSize(const engine::Size& pixels) { _launchFrameSize = pixels; }
    // Replaces the first scene (the driver's start option). A factory giving null falls back
    // to the usual first scene.
    void setFirstSceneFactory(std::function<engine::Scene*()> factory) {
        _firstSceneFactory = std::move(factory);
    }

    // The one place the first scene is chosen.
    static engine::Scene* createFirstScene();

    // Replays: when a seed is set, every play scene calls reseedAfterSceneSeeding() right after
    // its own srand48(time), so its random draws repeat from run to run. Without one it does nothing.
    static void setSeedOverride(std::optional<long> seed) { _seedOverride = seed; }
    static std::optional<long> getSeedOverride() { return _seedOverride; }
    static void reseedAfterSceneSeeding();

private:
    engine::Scene* makeFirstScene() const;

    std::string _resourceRoot;
    GLContextAttrs _glContextAttrs;
    std::optional<engine::Size> _launchFrameSize;
    std::function<engine::Scene*()> _firstSceneFactory;
    float _animationInterval = ANIMATION_INTERVAL;
    bool _animating = true;

    static inline std::optional<long> _seedOverride;
};
