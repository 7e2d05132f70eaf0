/*
 * Drives the game frame by frame: input, queued work, actions, timers, scene changes, hooks and
 * drawing run in a fixed order from mainLoop. Scene requests are merely queued when made; they are
 * applied late in the frame, once the logic has run. Each applied change edits the scene stack and
 * then opens a transition, which ends at once without a fade or is stepped over later frames with
 * touch dispatching switched off. The transition holds the outgoing scene until its exit calls are
 * done, and drawing reads the same transition to choose the scene and the overlay.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/action/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _renderer(std::make_unique<Renderer>()) {
    _view.setDesignResolutionSize(320, 480, ResolutionPolicy::SHOW_ALL);
}

void Director::setContentScaleFactor(float scale) { engine::setContentScaleFactor(scale); }

float Director::getContentScaleFactor() const { return contentScaleFactor(); }

// Scene requests

void Director::requestChange(SceneChange change) { _pendingChanges.push_back(std::move(change)); }

// A fade wrapper stands for its scene, with the fade attached to the change.
Director::SceneChange Director::makeChange(ChangeKind kind, Scene* scene) {
    // A duration of -1 means no fade; beginChange clamps it to 0 and finishes the change at once.
    SceneChange change{kind, scene, -1, Color3B::BLACK};
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) {
        change.scene = fade->getInScene();
        change.fadeDuration = fade->getDuration();
        change.fadeColor = fade->getFadeColor();
    }
    return change;
}

void Director::runWithScene(Scene* scene) {
    if (scene) requestChange(makeChange(ChangeKind::RUN, scene));
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: null scene ignored");
        return;
    }
    requestChange(makeChange(ChangeKind::REPLACE, scene));
}

void Director::replaceAllScenes(Scene* scene) {
    if (!scene) {
        log("replaceAllScenes: null scene ignored");
        return;
    }
    requestChange(makeChange(ChangeKind::REPLACE_ALL, scene));
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("pushScene: null scene ignored");
        return;
    }
    requestChange(makeChange(ChangeKind::PUSH, scene));
}

void Director::popScene() { requestChange({ChangeKind::POP, nullptr, -1, Color3B::BLACK}); }

void Director::popSceneWithFade(float duration, const Color3B& color) {
    requestChange({ChangeKind::POP, nullptr, duration, color});
}

void Director::popToRootScene() { requestChange({ChangeKind::POP_TO_ROOT, nullptr, -1, Color3B::BLACK}); }

Scene* Director::getRunningScene() const { return _sceneStack.empty() ? nullptr : _sceneStack.back(); }

// Applying changes

void Director::applySceneChanges() {
    // The queue is read afresh on each turn because scene callbacks may request further changes;
    // those are applied in this same call, in request order.
    while (!_pendingChanges.empty()) {
        SceneChange change = std::move(_pendingChanges.front());
        _pendingChanges.pop_front();
        if (_transition) finishTransition();  // a new change lands the fade in progress first
        applySceneChange(std::move(change));
    }
}

void Director::applySceneChange(SceneChange change) {
    // This reference keeps the scene alive after it is erased from the stack, until the transition
    // takes its own.
    RefPtr<Scene> outgoing = getRunningScene();
    switch (change.kind) {
        case ChangeKind::RUN:
            // With a scene already running, RUN behaves as REPLACE, so the old scene gets its exit
            // and cleanup calls. The changed kind makes the recursion one level deep.
            if (outgoing) {
                change.kind = ChangeKind::REPLACE;
                applySceneChange(std::move(change));
                return;
            }
            _sceneStack.pushBack(change.scene.get());
            beginChange(nullptr, change.scene.get(), false, change.fadeDuration, change.fadeColor);
            return;
        case ChangeKind::REPLACE:
            if (outgoing) _sceneStack.erase(_sceneStack.size() - 1);
            _sceneStack.pushBack(change.scene.get());
            beginChange(outgoing.get(), change.scene.get(), true, change.fadeDuration, change.fadeColor);
            return;
        case ChangeKind::REPLACE_ALL:
            // The running scene is taken off first so that the loop below does not clean it up:
            // its cleanup has to wait for onExit, in finishTransition.
            if (outgoing) _sceneStack.erase(_sceneStack.size() - 1);
            // The scenes below are off stage already; they only need cleaning up.
            while (!_sceneStack.empty()) {
                RefPtr<Scene> buried = _sceneStack.back();
                _sceneStack.erase(_sceneStack.size() - 1);
                buried->cleanup();
            }
            _sceneStack.pushBack(change.scene.get());
            beginChange(outgoing.get(), change.scene.get(), true, change.fadeDuration, change.fadeColor);
            return;
        case ChangeKind::PUSH:
            _sceneStack.pushBack(change.scene.get());
            // Passing false keeps the covered scene from being cleaned up: it stays on the stack,
            // gets onExit, and can enter again when the new one is popped.
            beginChange(outgoing.get(), change.scene.get(), false, change.fadeDuration, change.fadeColor);
            return;
        case ChangeKind::POP:
        case ChangeKind::POP_TO_ROOT: {
            // A pop needs a scene to return to, so it cannot empty the stack.
            if (_sceneStack.size() < 2) {
                log("popScene: no scene below the running one; ignored");
                return;
            }
            _sceneStack.erase(_sceneStack.size() - 1);
            // Scenes between the top and the root are off stage already; they only need cleaning up.
            while (change.kind == ChangeKind::POP_TO_ROOT && _sceneStack.size() > 1) {
                // With root, A and B stacked, B has already been erased, A is cleaned up here and
                // root becomes the incoming scene. The local reference keeps A alive between the
                // erase and its cleanup.
                RefPtr<Scene> buried = _sceneStack.back();
                _sceneStack.erase(_sceneStack.size() - 1);
                buried->cleanup();
            }
            beginChange(outgoing.get(), getRunningScene(), true, change.fadeDuration, change.fadeColor);
            return;
        }
    }
}

void Director::beginChange(Scene* outgoing, Scene* incoming, bool outgoingLeavesStack, float fadeDuration,
                           const Color3B& color) {
    // The incoming scene enters before the outgoing one exits, so during a fade both are on stage;
    // onExit follows in finishTransition.
    if (outgoing) outgoing->onExitTransitionDidStart();
    incoming->onEnter();
    _transition = std::make_unique<Transition>(
        Transition{outgoing, incoming, outgoingLeavesStack, std::max(0.0f, fadeDuration), 0, color});
    if (fadeDuration > 0) {
        // Touches are held back only for a real fade; finishTransition turns them on again under
        // the same condition.
        _inputDispatching = false;
        return;
    }
    finishTransition();
}

void Director::stepTransition(float dt) {
    if (!_transition) return;
    // A fade begun in frame N is first advanced in frame N+1: changes apply after this step.
    _transition->elapsed += dt;
    // The small tolerance lets a sum of frame steps that lands a hair short of the duration count
    // as complete, instead of costing another frame.
    if (_transition->elapsed + 1e-6 >= _transition->duration) finishTransition();
}

void Director::finishTransition() {
    // Moving the transition out first leaves _transition null while the scene callbacks run, so
    // code they call sees no fade in progress.
    std::unique_ptr<Transition> transition = std::move(_transition);
    const bool faded = transition->duration > 0;
    if (transition->outgoing) {
        transition->outgoing->onExit();
        // A scene covered by a push is still on the stack and skips this, keeping what cleanup
        // would remove.
        if (transition->outgoingLeavesStack) transition->outgoing->cleanup();
        // A scene that left the stack is gone before the incoming one hears anything.
        transition->outgoing.reset();
    }
    transition->incoming->onEnterTransitionDidFinish();
    if (faded) _inputDispatching = true;
}

// The frame

void Director::queueTouch(EventTouch::Phase phase, int id, const Vec2& framePixel) {
    // The last field tells the coordinate space: false for frame pixels, converted at dispatch,
    // true for design points, used as they are.
    _queuedTouches.push_back({phase, id, framePixel, false});
}

void Director::queueDesignTouch(EventTouch::Phase phase, int id, const Vec2& designPoint) {
    _queuedTouches.push_back({phase, id, designPoint, true});
}

int Director::addAfterLogicHook(std::function<void()> hook) {
    const int id = _nextHookId++;
    _afterLogicHooks.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeAfterLogicHook(int id) {
    std::erase_if(_afterLogicHooks, [id](const auto& entry) { return entry.first == id; });
}

void Director::runAfterLogicHooks() {
    // A hook may add or remove hooks: walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(_afterLogicHooks.size());
    for (const auto& entry : _afterLogicHooks) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = std::find_if(_afterLogicHooks.begin(), _afterLogicHooks.end(),
                               [id](const auto& entry) { return entry.first == id; });
        // An earlier hook in this pass removed this one. Hooks added during the pass are not in
        // ids and wait for the next frame.
        if (it == _afterLogicHooks.end()) continue;
        // Calling a copy keeps the callable alive even if the hook removes itself or makes the
        // vector reallocate.
        std::function<void()> hook = it->second;
        hook();
    }
}

Scene* Director::getShownScene() const {
    Scene* shown = getRunningScene();
    // The first half of a fade shows the outgoing scene and the second half the incoming one: with
    // a duration of 1, the switch comes at 0.5, when the overlay is opaque.
    if (_transition && _transition->duration > 0 && _transition->elapsed < _transition->duration / 2.0 &&
        _transition->outgoing)
        shown = _transition->outgoing.get();
    return shown;
}

void Director::performInMainThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadWork.push_back(std::move(work));
}

void Director::dispatchQueuedTouches() {
    std::vector<QueuedTouch> queued;
    // Swapping empties the member first, so touches queued by a listener during dispatch wait for
    // the next frame and do not disturb this loop.
    queued.swap(_queuedTouches);
    _eventDispatcher->setSceneRoot(getRunningScene());
    for (const QueuedTouch& q : queued) {
        TouchInput input{q.phase, q.id, q.inDesign ? q.point : _view.convertFrameToDesign(q.point),
                         q.inDesign};
        // A refused touch leaves _activeTouches as it was, so refusing the start of a new finger
        // makes its later moves and end drop out below.
        if (_touchFilter && !_touchFilter(input)) continue;
        const Vec2 location = input.location;
        auto active = _activeTouches.find(q.id);
        if (q.phase == EventTouch::Phase::BEGAN) {
            _activeTouches[q.id] = Touch::create(q.id, location);
            active = _activeTouches.find(q.id);
        } else if (active == _activeTouches.end()) {
            continue;  // a move or end of a finger whose start was never seen
        } else {
            active->second->moveTo(location);
        }
        // Holds the touch through the dispatch, since an end or cancel erases its map entry first.
        RefPtr<Touch> touch = active->second;
        if (q.phase == EventTouch::Phase::ENDED || q.phase == EventTouch::Phase::CANCELLED) _activeTouches.erase(active);
        // Fingers are tracked even while input is off, so one lifted during a fade does not linger
        // in _activeTouches.
        if (_inputDispatching) _eventDispatcher->dispatchTouches(q.phase, {touch.get()});
    }
}

void Director::runMainThreadWork() {
    std::vector<std::function<void()>> work;
    {
        // The lock covers just the swap. Jobs run without it, so a job may call
        // performInMainThread without deadlock; what it adds runs next frame.
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        work.swap(_mainThreadWork);
    }
    for (auto& job : work) job();
}

void Director::render() {
    const Size visible = getVisibleSize();
    const Vec2 origin = getVisibleOrigin();
    Scene* shown = getShownScene();
    float overlay = 0;
    if (_transition && _transition->duration > 0) {
        const double half = _transition->duration / 2;
        const double t = _transition->elapsed;
        // The overlay climbs from 0 to 1 at the midpoint and falls back: with a duration of 1,
        // elapsed 0.25 and 0.75 both give 0.5.
        overlay = static_cast<float>(t < half ? t / half : 1 - (t - half) / half);
    }
    _renderer->setPixelGrid(PixelGrid::of(_view));
    if (shown) shown->visit(*_renderer, AffineTransform::IDENTITY);
    if (overlay > 0) {
        // Adding 0.5 rounds to nearest, so an overlay of 0.5 becomes alpha 128. The clamp keeps
        // the product within a byte.
        const auto alpha = static_cast<uint8_t>(std::clamp(overlay, 0.0f, 1.0f) * 255 + 0.5f);
        _renderer->addTriangles(makeQuad(nullptr, AffineTransform::IDENTITY, Rect{origin, visible}, {},
                                         Color4B{_transition->color, alpha}));
    }
    _renderer->render();
}

void Director::mainLoop(float dt) {
    // The frame number and the clock move before any hook, touch or timer runs, so all of them see
    // the new frame's values.
    beginFrame();
    ++_totalFrames;
    _deltaTime = dt;
    _elapsedTime += dt;
    Clock::advance(dt);

    if (_frameStartHook) _frameStartHook();
    dispatchQueuedTouches();
    runMainThreadWork();
    _actionManager->update(dt);
    _scheduler->update(dt);
    stepTransition(dt);
    applySceneChanges();
    runAfterLogicHooks();
    render();
    // Draining last keeps objects autoreleased during the frame alive through the hooks and the
    // drawing.
    AutoreleasePool::shared().drain();
}

void Director::reset() {
    // Requests not yet applied are dropped, while a fade in progress is finished so that its
    // outgoing scene still gets onExit.
    _pendingChanges.clear();
    if (_transition) finishTransition();
    while (!_sceneStack.empty()) {
        RefPtr<Scene> scene = _sceneStack.back();
        _sceneStack.erase(_sceneStack.size() - 1);
        // Covered scenes have already had their exit calls, so those need just the cleanup.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    _eventDispatcher->setSceneRoot(nullptr);
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    _queuedTouches.clear();
    _activeTouches.clear();
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        _mainThreadWork.clear();
    }
    _renderer->clear();
    _inputDispatching = true;
    // Objects autoreleased by the teardown above are released here, without waiting for another
    // frame.
    AutoreleasePool::shared().drain();
}

}  // namespace engine
