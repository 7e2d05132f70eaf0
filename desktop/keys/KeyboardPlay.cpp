/*
 * Plays the game from the keyboard by sending touches on two fingers of its own. Apart from the
 * full-screen callback, a key press only changes the aim, sets the fire request or appends touches
 * to a first-in, first-out queue. The scheduled update then checks which play field is showing,
 * sends the oldest waiting touch and, once nothing is left waiting, presses, moves or releases the
 * aim finger. Taps and the aim share the queue, so a cancelled aim is delivered before the tap
 * queued after it.
 */
#include "desktop/keys/KeyboardPlay.h"

#include <cmath>

#include "desktop/driver/TouchMapping.h"
#include "desktop/keys/BackTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/Application.h"
#include "engine/scene/Scene.h"
#include "game/playfield/PlayFieldLayer.h"

namespace desktop {
namespace {

using Phase = engine::EventTouch::Phase;

engine::Director& director() {
    return *engine::Director::getInstance();
}

// After every other update of the frame: what it queues lands at the start of the next one.
constexpr int kUpdatePriority = 1000000;

// Searches only the scene's direct children and takes the first match. A transition counts as
// having no play field.
PlayFieldLayer* runningPlayField() {
    if (director().isInTransition()) return nullptr;
    engine::Scene* scene = director().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* field = dynamic_cast<PlayFieldLayer*>(child)) return field;
    }
    return nullptr;
}

engine::Vec2 centreInDesign(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace

KeyboardPlay::KeyboardPlay(KeyBindings bindings, std::function<void()> toggleFullscreen)
    : _bindings(std::move(bindings)), _toggleFullscreen(std::move(toggleFullscreen)) {
    director().getScheduler()->scheduleUpdate([this](float seconds) { update(seconds); }, this, kUpdatePriority,
                                               false);
}

KeyboardPlay::~KeyboardPlay() {
    // The scheduled lambda captures this, so it must be gone before the object is.
    director().getScheduler()->unscheduleUpdate(this);
}

void KeyboardPlay::onKey(const engine::KeyInput& key) {
    const std::optional<KeyAction> action = _bindings.actionFor(key.name, key.alt);
    if (!action) return;
    // Auto-repeat only matters to the aim, which already turns while the key is held.
    if (key.repeat) return;
    engine::logAt(engine::LogLevel::DEBUG, "key %s %s: %s", key.name.c_str(), key.down ? "down" : "up",
                  nameOf(*action));
    onAction(*action, key.down);
}

void KeyboardPlay::onAction(KeyAction action, bool down) {
    switch (action) {
        // The aim needs the release as well as the press, since it turns for as long as the key is
        // held; the other actions ignore the release.
        case KeyAction::AIM_LEFT: _aim.hold(-1, down); break;
        case KeyAction::AIM_RIGHT: _aim.hold(+1, down); break;
        case KeyAction::FIRE:
            if (down) fire();
            break;
        case KeyAction::BACK:
            if (down) back();
            break;
        case KeyAction::FULLSCREEN:
            if (down && _toggleFullscreen) _toggleFullscreen();
            break;
    }
}

void KeyboardPlay::back() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || director().isInTransition()) return;
    engine::Node* target = findBackTarget(*scene);
    if (!target) return;
    // A held aim would otherwise end as a shot, or be taken for a press of the target.
    cancelAim();
    // Drops a shot asked for but not yet made, so that it cannot follow the tap.
    _fireAsked = false;
    const engine::Vec2 point = centreInDesign(*target);
    // With an aim held and nothing else waiting, the queue is now CANCELLED, BEGAN, ENDED. That
    // takes three updates, and the aim stays still until the third has sent the last of them.
    queue(Phase::BEGAN, TAP_FINGER, point);
    queue(Phase::ENDED, TAP_FINGER, point);
}

void KeyboardPlay::fire() {
    engine::Scene* scene = director().getRunningScene();
    // Here the key is a tap in the middle of the visible area. Returning early keeps the same
    // press from also asking for a shot.
    if (scene && !director().isInTransition() && isHowToPlayShown(*scene)) {
        const engine::Vec2 origin = director().getVisibleOrigin();
        const engine::Size size = director().getVisibleSize();
        const engine::Vec2 centre{origin.x + size.width / 2, origin.y + size.height / 2};
        queue(Phase::BEGAN, TAP_FINGER, centre);
        queue(Phase::ENDED, TAP_FINGER, centre);
        return;
    }
    _fireAsked = true;
}

void KeyboardPlay::update(float seconds) {
    followPlayField();
    // Counted before this update can press, so a new press stays at 0 until the next update and
    // cannot be released in the one that made it.
    if (_aimDown) ++_framesDown;
    sendNextQueuedTouch();
    // While touches wait, the aim does not turn and a fire request is kept for later.
    if (!_field || !_queued.empty()) return;
    sweepAim(seconds);
    fireIfAsked();
}

void KeyboardPlay::followPlayField() {
    PlayFieldLayer* field = runningPlayField();
    if (field == _field) return;
    if (_aimDown) cancelAim();
    _field = field;
    _fireAsked = false;
    // The keys take the aim up where the mouse (or the last game) left it.
    _aim.setAngle(field ? std::atan(field->getShotSlope()) : 0.0f);
}

// Guards new presses only; a finger already down can still be moved and released.
bool KeyboardPlay::canPress() const {
    return _field && _field->isTouchEnabled() && !_field->isFlying() && !_field->getHowToPlay();
}

void KeyboardPlay::sweepAim(float seconds) {
    // The angle advances even while no press is allowed, so a later press starts from where the
    // keys have turned it.
    const bool turned = _aim.advance(seconds);
    if (!_aim.isSweeping()) return;
    if (!_aimDown) {
        if (canPress()) pressAim();
    } else if (turned) {
        queue(Phase::MOVED, AIM_FINGER, aimPointInDesign());
        sendNextQueuedTouch();
    }
}

// Without a held aim a shot takes two updates: the first presses and leaves the request set, the
// next finds one frame counted and releases. With an aim already down long enough, the release
// comes at once.
void KeyboardPlay::fireIfAsked() {
    if (!_fireAsked) return;
    if (!_aimDown) {
        if (canPress()) {
            pressAim();
        } else {
            _fireAsked = false;  // nothing to fire now; a later press must ask again
        }
        return;
    }
    // The press must have been through a drawn frame, which takes the aim.
    if (_framesDown < 1) return;
    queue(Phase::ENDED, AIM_FINGER, aimPointInDesign());
    sendNextQueuedTouch();
    _aimDown = false;
    _fireAsked = false;
}

void KeyboardPlay::pressAim() {
    queue(Phase::BEGAN, AIM_FINGER, aimPointInDesign());
    // Callers get here with an empty queue, so the touch sent is the press just added.
    sendNextQueuedTouch();
    _aimDown = true;
    _framesDown = 0;
}

void KeyboardPlay::cancelAim() {
    if (!_aimDown) return;
    // Only queued here; the next update sends it.
    queue(Phase::CANCELLED, AIM_FINGER, aimPointInDesign());
    _aimDown = false;
}

engine::Vec2 KeyboardPlay::aimPointInDesign() const {
    if (!_field) return {};
    const engine::Vec2 local =
        pointingTouchPoint(_field->getLaunchPoint(), _field->getPointingHeight(), _aim.angle(), _field->getScreenSize());
    return _field->convertToWorldSpace(local);
}

void KeyboardPlay::queue(Phase phase, int finger, const engine::Vec2& design) {
    _queued.push_back({phase, finger, design});
}

void KeyboardPlay::sendNextQueuedTouch() {
    if (_queued.empty()) return;
    const QueuedTouch touch = _queued.front();
    _queued.pop_front();
    // Converted on sending rather than on queueing, so the view is the one in use at that moment.
    director().queueTouch(touch.phase, touch.finger, driver::designToFramePixel(director().getView(), touch.design));
}

}  // namespace desktop
