#include "game/playfield/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/playfield/GuideWalk.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

// Frames to wait for a drawn frame to take the aim before letting go anyway.
constexpr int MAX_PRESS_FRAMES = 3;
// How high above the launch point the bot presses: high enough to point, low enough to reach
// flat aims inside the field.
constexpr float PRESS_HEIGHTS[] = {160, 60, 24};

}  // namespace

void AutoPlayer::update() {
    PlayFieldLayer& f = *_layer;
    if (_state == State::PRESSED) {
        // A shot needs an aim taken by a drawn frame; wait for it, but never hold on for ever.
        if (f.view().isAimSet || ++_framesPressed >= MAX_PRESS_FRAMES || !f.isTouchEnabled()) {
            if (_sink) {
                _sink(engine::EventTouch::Phase::ENDED, BOT_FINGER, _pressedAt);
            } else {
                f.onTouchEnded(_touch.get(), nullptr);
            }
            _state = State::IDLE;
            _touch.reset();
        }
        return;
    }
    if (!f.view().mayFire) return;
    engine::Vec2 aim;
    if (!chooseAim(aim)) return;
    const engine::Vec2 world = f.convertToWorldSpace(aim);
    if (_sink) {
        _pressedAt = world;
        _sink(engine::EventTouch::Phase::BEGAN, BOT_FINGER, world);
        _sink(engine::EventTouch::Phase::MOVED, BOT_FINGER, world);
    } else {
        _touch = engine::Touch::create(BOT_FINGER, world);
        if (!f.onTouchBegan(_touch.get(), nullptr)) return;
        f.onTouchMoved(_touch.get(), nullptr);
    }
    _state = State::PRESSED;
    _framesPressed = 0;
}

bool AutoPlayer::chooseAim(engine::Vec2& aim) const {
    const PlayFieldView f = _layer->view();
    if (f.queue->empty()) return false;
    const int myCode = eggColorCode(f.queue->front());
    const bool bomb = isBomb(f.queue->front());
    std::vector<engine::Vec2> places;
    std::vector<engine::Sprite*> eggs;
    // A flight passes hidden eggs (the Time Trial ceiling): the bot's walk does too.
    for (engine::Sprite* egg : *f.eggs)
        if (!f.isLauncherEgg(egg) && egg->isVisible()) {
            places.push_back(egg->getPosition());
            eggs.push_back(egg);
        }
    if (eggs.empty()) return false;
    const float grid = f.gridY;
    const float topLimit = f.breakTopLimitY;
    const float h = f.eggHeight;
    const float threshold = f.pointingHeight;
    const engine::Vec2 l = f.launchPoint;

    // Same-colour neighbours of an egg that could break with it.
    auto groupSize = [&](size_t start) {
        std::vector<size_t> group{start};
        for (size_t g = 0; g < group.size(); ++g)
            for (size_t i = 0; i < eggs.size(); ++i) {
                if (eggColorCode(eggs[i]) != myCode || places[i].y + grid >= topLimit) continue;
                if (std::find(group.begin(), group.end(), i) != group.end()) continue;
                if (places[i].distance(places[group[g]]) < f.neighbourDistance) group.push_back(i);
            }
        return group.size();
    };

    GuideWalkInput in;
    in.step = 0.25f * h;
    in.wallMargin = f.eggSpan;
    in.fieldWidth = f.screenSize.width;
    in.gridY = grid;
    in.hitDistance = f.collisionDiameter;
    // A flight goes on where the mode's guide stops (the Time Trial final line).
    in.ceilingY = f.screenSize.height;

    float bestScore = -1;
    for (float rise : PRESS_HEIGHTS) {
        if (rise <= threshold) continue;
        for (int dx = -static_cast<int>(l.x); dx <= static_cast<int>(f.screenSize.width - l.x); dx += 4) {
            const engine::Vec2 press{l.x + static_cast<float>(dx), l.y + rise};
            const float k = std::trunc(press.x - l.x) / std::trunc(press.y - l.y);
            // Where the pulled-back egg starts, as the frame's drawing places it.
            float t = std::trunc(0.75f * h);
            float u = std::trunc(l.x - (l.y - t) * k);
            if ((u > static_cast<float>(f.aimMaxX) || u < static_cast<float>(f.aimMinX)) && k != 0) {
                u = static_cast<float>(u > static_cast<float>(f.aimMaxX) ? f.aimMaxX : f.aimMinX);
                t = std::trunc(l.y - (l.x - u) / k);
            }
            in.start = {u, t};
            in.slope = k;
            GuideWalkResult walk = walkGuide(in, places);
            int bounces = 0;
            if (walk.end == GuideWalkResult::End::WALL) {
                in.start = walk.point;
                in.slope = -k;
                walk = walkGuide(in, places);
                bounces = 1;
            }
            if (walk.end != GuideWalkResult::End::EGG) continue;
            const size_t hit = static_cast<size_t>(walk.eggIndex);
            float score;
            if (bomb) {
                score = 1;
            } else if (eggColorCode(eggs[hit]) == myCode && places[hit].y + grid < topLimit) {
                const size_t size = groupSize(hit);
                score = size >= 2 ? 100 + static_cast<float>(size) * 10 : 50;
            } else {
                score = 10 - (places[hit].y + grid) / 1000;  // the lowest egg is the most useful
            }
            score -= static_cast<float>(bounces);  // straight shots snap more predictably
            if (score > bestScore) {
                bestScore = score;
                aim = press;
            }
        }
    }
    return bestScore >= 0;
}
