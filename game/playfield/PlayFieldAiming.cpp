/*
 * Turns touches into an aim, and the aim into the launcher's pose, the stretched band and the
 * guide. The touch handlers record the finger in _aim; stepAim, run after the logic of each drawn
 * frame, derives the slope from it, poses the launcher and fills _guidePieces, and onDraw only
 * renders that result. A player aims either by pointing above the launch point or by dragging the
 * launcher back below it. Releasing the finger hands the scene point to checkForShoot, unless the
 * touch began on the pause button.
 */
#include <array>
#include <cmath>
#include <span>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeHelper.h"
#include "game/playfield/PlayFieldLayer.h"
#include "game/playfield/PortableAtan.h"

namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;
// In egg heights above the launch point: with an 80-unit egg a press must be more than 20 above it
// to set the aim point. Moves use _rules.aimMoveThreshold instead.
constexpr float TOUCH_BEGAN_THRESHOLD = 0.25f;
const engine::Color4F BAND_COLOR{0.607843f, 0.0156863f, 0.0156863f, 1.0f};
const engine::Color3B PRESSED_GREY{128, 128, 128};

}  // namespace

// Repeated calls add nothing, since the step hook and the listener are each made once.
void PlayFieldLayer::createTouchListener() {
    armAimStep();
    if (_touchListener) return;
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(),
                                                                                                 this);
}

void PlayFieldLayer::enableTouchScreen() {
    // A touch that was down while input was off never reports its end here: forget it.
    _aim.activeTouchId = -1;
    if (_touchListener) _touchListener->setEnabled(true);
}

engine::Vec2 PlayFieldLayer::toScene(const engine::Vec2& touchLocation) const {
    return convertToNodeSpace(touchLocation);
}

// Every path returns true, so the touch stays claimed and its later events still arrive. During a
// flight the finger becomes the active one, but no aim is taken from the press.
bool PlayFieldLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // One finger aims at a time; the others are taken so that nothing below reacts, then ignored.
    if (_aim.activeTouchId != -1 && touch->getId() != _aim.activeTouchId) return true;
    _aim.activeTouchId = touch->getId();
    _aim.touchTarget = 25;
    const engine::Vec2 p = toScene(touch->getLocation());
    _aim.isAimSet = false;
    _aim.isDragging = false;
    if (_flight.isFlying) return true;
    const float h = static_cast<float>(_eggHeight);
    engine::Node* pause = getChildByTag(TAG_PAUSE_BUTTON);
    // The launcher is tested first, so it wins where it overlaps the pause button. Starting the
    // aim point at the slot's own position makes the first drag move bring the slot to the finger.
    if (_launcherSlot && GameUtils::isTouchOnMe(p, _launcherSlot, false)) {
        _aim.isAimSet = true;
        _aim.isDragging = true;
        _aim.aimPoint = _launcherSlot->getPosition();
    } else if (pause && GameUtils::isTouchOnMe(p, pause, false)) {
        GameUtils::playSoundEffect(SE_INCHYPOP);
        pause->setColor(PRESSED_GREY);
        _aim.touchTarget = TAG_PAUSE_BUTTON;
    } else if (p.y > _aim.launchPoint.y + TOUCH_BEGAN_THRESHOLD * h) {
        // Only the point is stored; stepAim sets isAimSet once a drawn frame has used it.
        _aim.aimPoint = p;
    }
    return true;
}

void PlayFieldLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != _aim.activeTouchId || _flight.isFlying) return;
    engine::Vec2 p = toScene(touch->getLocation());
    const float reach = _rules.aimMoveThreshold * static_cast<float>(_eggHeight);
    // While pointing, a move changes just the aim point, and stepAim places the egg. A move below
    // the threshold keeps the last point.
    if (!_aim.isDragging) {
        if (p.y > _aim.launchPoint.y + reach) _aim.aimPoint = p;
        return;
    }
    engine::Sprite* egg = loadedEgg();
    if (!egg) return;
    // Keeps the dragged point between the floor and the threshold below the launch point, so
    // aimSlope reads it as a pull-back. With the launch point at 200 and a reach of 20, y stays
    // within 0 … 180.
    p.y = std::max(0.0f, std::min(p.y, _aim.launchPoint.y - reach));
    if (p.x > static_cast<float>(_aim.maxX))
        p.x = static_cast<float>(_aim.maxX);
    else if (p.x < static_cast<float>(_aim.minX))
        p.x = static_cast<float>(_aim.minX);
    // The step is measured from the previous aim point, so egg, slot and rope keep their offsets
    // from each other. The aim point must therefore be updated only after all of them have moved.
    const engine::Vec2 delta = p - _aim.aimPoint;
    egg->setPosition(egg->getPosition() + delta);
    if (_launcherSlot) _launcherSlot->setPosition(_launcherSlot->getPosition() + delta);
    if (_ropeAtEgg) _ropeAtEgg->setPosition(_ropeAtEgg->getPosition() + delta);
    _aim.isAimSet = true;
    _aim.aimPoint = p;
    if (_aimPointer) _aimPointer->setOpacity(0);
    _aim.isAiming = true;
    _aim.guideBounced = false;
    // Clearing this lets the next stepAim lay the guide out again for the new aim.
    _aim.isGuideBusy = false;
    _aim.bouncePoint = {0, 0};
}

void PlayFieldLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != _aim.activeTouchId) return;
    _aim.activeTouchId = -1;
    // The target was fixed when the touch began, so such a release never fires a shot, wherever
    // the finger lifts.
    if (_aim.touchTarget == TAG_PAUSE_BUTTON) {
        if (engine::Node* pause = getChildByTag(TAG_PAUSE_BUTTON)) pause->setColor(engine::Color3B::WHITE);
        if (openPauseScreen()) NativeHelper::logFirebaseAnalyticsEvent("btnClick", "btnPause", 1);
        return;
    }
    checkForShoot(toScene(touch->getLocation()));
}

// Frees the finger for the next touch without firing.
void PlayFieldLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (touch->getId() == _aim.activeTouchId) _aim.activeTouchId = -1;
}

// The slope is dx / dy, so straight up is 0 rather than a division by zero. Pointing and pulling
// back subtract in opposite order to agree on direction: from launch point (320, 200), pointing at
// (420, 400) gives 100 / 200 = 0.5, and dragging to (270, 100) gives 50 / 100 = 0.5.
float PlayFieldLayer::aimSlope(float thresholdFactor) const {
    const engine::Vec2& a = _aim.aimPoint;
    const engine::Vec2& l = _aim.launchPoint;
    const bool pointing = a.y > l.y + thresholdFactor * static_cast<float>(_eggHeight);
    const float dx = std::trunc(pointing ? a.x - l.x : l.x - a.x);
    const float dy = std::trunc(pointing ? a.y - l.y : l.y - a.y);
    // An aim level with the launch point has no direction: an infinite slope would send the egg
    // nowhere (NaN positions), so the last direction stays.
    if (dy == 0) return _aim.shotSlope;
    return dx / dy;
}

void PlayFieldLayer::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    // Only `this` is captured, so queuing the command does not allocate.
    renderer.addCustom({[this](engine::Renderer& r, const engine::AffineTransform& t) { onDraw(r, t); },
                        nodeToWorld});
}

// The kept hook is also the guard: a second one would run the step twice per frame.
void PlayFieldLayer::armAimStep() {
    if (_aimStepHook) return;
    _aimStepHook = engine::Director::getInstance()->addAfterLogicHook([this] {
        if (isDrawnThisFrame()) stepAim();
    });
}

// Climbs the parents to the shown scene. A hidden node on the way, the scene included, or a chain
// that ends without reaching that scene means not drawn.
bool PlayFieldLayer::isDrawnThisFrame() const {
    const engine::Scene* shown = engine::Director::getInstance()->getShownScene();
    for (const engine::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (node == shown) return true;
    }
    return false;
}

// Runs in every frame the field is drawn, after the logic and before the drawing, which only
// shows what this leaves: the band's state and the guide's pieces.
void PlayFieldLayer::stepAim() {
    // Reset before any early return, so a frame without an aim shows a slack band and no guide
    // left from the last one.
    _aim.bandStretched = false;
    _guidePieces.clear();
    if (_mode.isPlayOver()) {
        if (_gun) _gun->setVisible(false);
        if (_ropeAtEgg) _ropeAtEgg->setVisible(false);
        if (_rules.hideLoadedEggWhenOver)
            if (engine::Sprite* egg = loadedEgg()) egg->setVisible(false);
        return;
    }
    if (!_gun || !_launcherSlot || !_ropeAtEgg) return;
    if (!_aim.isAiming || _flight.isFlying) {
        _ropeAtEgg->setVisible(false);
        return;
    }
    _ropeAtEgg->setVisible(true);
    const float threshold = _rules.aimMoveThreshold;
    const float k = aimSlope(threshold);
    // Pointing leaves the egg where it was, so it is pulled back here; in a drag onTouchMoved has
    // already placed it. AutoPlayer waits for isAimSet before it lets go.
    if (_aim.aimPoint.y > _aim.launchPoint.y + threshold * static_cast<float>(_eggHeight)) {
        pullLoadedEggAlongAim(k);
        _aim.isAimSet = true;
    }
    // Stored before the guide is laid out, because addArrowPiece turns the pointer by it. aimSlope
    // also falls back on it for a level aim.
    _aim.shotSlope = k;
    // As the slope is dx / dy, its arctangent is the angle from the vertical: slope 1 gives 45
    // degrees.
    const float degrees = portableAtan(k) * DEGREES_PER_RADIAN;
    _launcherSlot->setRotation(degrees);
    _ropeAtEgg->setRotation(degrees);
    _aim.bandStretched = true;
    if (!_aim.isGuideBusy) layOutGuide();
}

void PlayFieldLayer::onDraw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    // drawBand uses these nodes without testing them, so the check has to stay ahead of it.
    if (_mode.isPlayOver() || !_gun || !_launcherSlot || !_ropeAtEgg) return;
    engine::MatrixStack& stack = renderer.getMatrixStack();
    stack.push();
    stack.load(transform);
    drawBand(renderer, _aim.bandStretched);
    for (const GuidePiece& piece : _guidePieces)
        engine::DrawPrimitives::drawSolidPoly(renderer, std::span(piece.points.data(), piece.count),
                                              piece.color);
    stack.pop();
}

// Puts the egg on the aim line, behind the launch point. With an 80-unit egg, launch point (320,
// 200) and slope 0.5, t is 60 and u is 320 − 140 × 0.5 = 250. If minX is 280, u becomes 280 and t
// is recomputed as 200 − 40 / 0.5 = 120, which keeps the direction. AutoPlayer::chooseAim repeats
// this arithmetic and must change with it.
void PlayFieldLayer::pullLoadedEggAlongAim(float k) {
    const engine::Vec2& l = _aim.launchPoint;
    float t = std::trunc(0.75f * static_cast<float>(_eggHeight));
    float u = std::trunc(l.x - (l.y - t) * k);
    const float maxX = static_cast<float>(_aim.maxX), minX = static_cast<float>(_aim.minX);
    if ((u > maxX || u < minX) && k != 0) {
        u = u > maxX ? maxX : minX;
        t = std::trunc(l.y - (l.x - u) / k);
    }
    if (engine::Sprite* egg = loadedEgg()) {
        // Only the bomb sprite is raised; the slot and the rope stay on the aim line.
        const float lift = isBomb(egg) ? 0.2f * egg->getContentSize().height : 0.0f;
        egg->setPosition(u, t + lift);
    }
    _launcherSlot->setPosition(u, t);
    _ropeAtEgg->setPosition(_launcherSlot->getPosition());
}

void PlayFieldLayer::drawBand(engine::Renderer& renderer, bool stretched) {
    const float X = std::trunc(_gun->getPositionX()), Y = std::trunc(_gun->getPositionY());
    const float Lw = std::trunc(_gun->getContentSize().width), Lh = std::trunc(_gun->getContentSize().height);
    const float forkY = Y + 0.25f * Lh;
    if (!stretched) {
        const std::array<engine::Vec2, 4> slack{{{X - 0.4f * Lw, forkY},
                                                 {X + 0.4f * Lw, forkY},
                                                 {X + 0.4f * Lw, Y + 0.15f * Lh},
                                                 {X - 0.4f * Lw, Y + 0.15f * Lh}}};
        engine::DrawPrimitives::drawSolidPoly(renderer, slack, BAND_COLOR);
        return;
    }
    // The rope points are in the slot's space, so they follow the position and rotation stepAim
    // gave it. A missing point collapses to the slot's position.
    std::array<engine::Vec2, 10> P;
    for (size_t i = 0; i < P.size(); ++i)
        P[i] = _ropePoints[i] ? convertToNodeSpace(_launcherSlot->convertToWorldSpace(_ropePoints[i]->getPosition()))
                              : _launcherSlot->getPosition();
    const engine::Vec2 L36{X - 0.36f * Lw, forkY}, L42{X - 0.42f * Lw, forkY};
    const engine::Vec2 R36{X + 0.36f * Lw, forkY}, R42{X + 0.42f * Lw, forkY};
    // Six quads run from the left fork to the right one, each sharing an edge with the next so the
    // band has no gaps. Even points continue the outer edge (0.42), odd points the inner one
    // (0.36).
    const std::array<std::array<engine::Vec2, 4>, 6> quads{{{L36, P[1], P[0], L42},
                                                            {P[1], P[3], P[2], P[0]},
                                                            {P[3], P[5], P[4], P[2]},
                                                            {P[5], P[7], P[6], P[4]},
                                                            {P[7], P[9], P[8], P[6]},
                                                            {P[9], R36, R42, P[8]}}};
    for (const auto& quad : quads) engine::DrawPrimitives::drawSolidPoly(renderer, quad, BAND_COLOR);
}

void PlayFieldLayer::addArrowPiece(const engine::Vec2& p1, const engine::Vec2& p2,
                                   const engine::Color4F& color) {
    if (!_aimPointer) return;
    // Must come before the corners are read, since they are converted through the pointer's
    // rotation.
    _aimPointer->setRotation(portableAtan(_aim.shotSlope) * DEGREES_PER_RADIAN);
    auto corner = [&](size_t i) {
        return _pointerPoints[i] ? convertToNodeSpace(_aimPointer->convertToWorldSpace(_pointerPoints[i]->getPosition()))
                                 : _aimPointer->getPosition();
    };
    // Pointer points in order: tip, left wing, right wing, left neck, right neck.
    _guidePieces.push_back({{corner(0), corner(1), corner(3), p1, p2, corner(4), corner(2)}, 7, color});
}
