#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/director/View.h"
#include "engine/event/Event.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// Runs the game one logic frame at a time and owns what every node shares: the scheduler, the
// action manager, the event dispatcher, the renderer and the view.
//
// A frame (`mainLoop`): touches queued by the host are dispatched (unless input is off), work
// posted for the main thread runs, actions step, then updates and timers, then a requested scene
// change is applied or a running transition advances, the scene is drawn, and the autorelease
// pool is drained.
//
// On every scene change the hooks run in this order: outgoing onExitTransitionDidStart, incoming
// onEnter, (the fade, if any), outgoing onExit (and cleanup when it leaves the stack), incoming
// onEnterTransitionDidFinish.
class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    Renderer* getRenderer() const { return _renderer.get(); }
    View& getView() { return _view; }
    const View& getView() const { return _view; }

    // Scene units of the design resolution.
    Size getWinSize() const { return _view.getDesignResolutionSize(); }
    Size getVisibleSize() const { return _view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view.getVisibleOrigin(); }
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const;

    // Scene changes are requests, applied in order at their place in the next frame.
    void runWithScene(Scene* scene);
    // A TransitionFade fades into its wrapped scene.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popSceneWithFade(float duration, const Color3B& color = Color3B::BLACK);
    void popToRootScene();
    // Replaces the running scene and ends every scene below it, so the new scene is the stack's
    // only one: a fresh start from a scene that was pushed over others leaves nothing behind.
    void replaceAllScenes(Scene* scene);

    Scene* getRunningScene() const;
    const RefVector<Scene>& getSceneStack() const { return _sceneStack; }
    bool isInTransition() const { return _transition != nullptr; }
    bool hasPendingSceneChange() const { return !_pendingChanges.empty(); }

    // Touches are ignored while input dispatching is off. A fade switches it off and back on at its end.
    void setInputDispatchingEnabled(bool enabled) { _inputDispatching = enabled; }
    bool isInputDispatchingEnabled() const { return _inputDispatching; }

    // Touches from the host in frame pixels (top-left origin); dispatched at the next frame.
    void queueTouch(EventTouch::Phase phase, int id, const Vec2& framePixel);
    // A touch already in design units (a replay's), dispatched at the next frame like the others.
    void queueDesignTouch(EventTouch::Phase phase, int id, const Vec2& designPoint);

    // One touch about to be dispatched, in design units. The filter sees every queued touch in
    // order (whether input dispatching is on or not); it may move `location`, and returning false
    // drops the touch as if it had never been queued. A recorder keeps live play and its replay
    // on exactly the same points this way.
    struct TouchInput {
        EventTouch::Phase phase;
        int id;
        Vec2 location;
        bool queuedInDesign;  // from queueDesignTouch
    };
    using TouchFilter = std::function<bool(TouchInput&)>;
    // Empty removes it.
    void setTouchFilter(TouchFilter filter) { _touchFilter = std::move(filter); }

    // Hooks run once a frame after the logic (actions, updates, timers and the scene change) and
    // before drawing, in the order added: state the rules read is computed there, never in a draw.
    int addAfterLogicHook(std::function<void()> hook);
    void removeAfterLogicHook(int id);
    // Runs at the start of every frame, before the touches are dispatched (a replay feeds its
    // inputs there). Empty removes it.
    void setFrameStartHook(std::function<void()> hook) { _frameStartHook = std::move(hook); }
    // Seconds of the scene change's fade in progress; 0 when none runs.
    float getTransitionDuration() const { return _transition ? _transition->duration : 0.0f; }
    // The scene this frame draws: the running one, or the outgoing one in a fade's first half.
    Scene* getShownScene() const;
    // Runs `work` on the main thread at the next frame; callable from any thread.
    void performInMainThread(std::function<void()> work);

    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // Logic seconds since start.
    double getElapsedTime() const { return _elapsedTime; }

    // Ends every scene and drops all timers, actions, listeners and queued work: a clean slate.
    void reset();

private:
    Director();

    enum class ChangeKind { RUN, REPLACE, REPLACE_ALL, PUSH, POP, POP_TO_ROOT };
    struct SceneChange {
        ChangeKind kind;
        RefPtr<Scene> scene;  // the incoming scene (replace, push) or null
        float fadeDuration = -1;  // < 0: no fade
        Color3B fadeColor;
    };
    struct Transition {
        RefPtr<Scene> outgoing;
        RefPtr<Scene> incoming;
        bool outgoingLeavesStack;
        float duration;
        double elapsed = 0;
        Color3B color;
    };
    struct QueuedTouch {
        EventTouch::Phase phase;
        int id;
        Vec2 point;  // frame pixels, or design units when `inDesign`
        bool inDesign;
    };

    static SceneChange makeChange(ChangeKind kind, Scene* scene);
    void requestChange(SceneChange change);
    void dispatchQueuedTouches();
    void runMainThreadWork();
    void applySceneChanges();
    void applySceneChange(SceneChange change);
    void beginChange(Scene* outgoing, Scene* incoming, bool outgoingLeavesStack, float fadeDuration,
                     const Color3B& color);
    void stepTransition(float dt);
    void finishTransition();
    void runAfterLogicHooks();
    void render();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Renderer> _renderer;
    View _view;

    RefVector<Scene> _sceneStack;
    std::deque<SceneChange> _pendingChanges;
    std::unique_ptr<Transition> _transition;
    bool _inputDispatching = true;

    std::vector<QueuedTouch> _queuedTouches;
    TouchFilter _touchFilter;
    std::function<void()> _frameStartHook;
    std::vector<std::pair<int, std::function<void()>>> _afterLogicHooks;
    int _nextHookId = 1;
    std::map<int, RefPtr<Touch>> _activeTouches;
    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadWork;

    uint64_t _totalFrames = 0;
    float _deltaTime = 0;
    double _elapsedTime = 0;
};

}  // namespace engine
