/*
 * Holds a one-time toast back until it can be seen: tell() notes the running scene and schedules a
 * per-frame check, which unschedules itself and then shows the toast.
 */
#include "desktop/host/LostBalanceNotice.h"

#include "desktop/host/Toast.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"

namespace desktop {
namespace {

constexpr const char* kKey = "lost-balance-notice";

engine::Director& director() {
    return *engine::Director::getInstance();
}

}  // namespace

// The scheduled lambda holds `this`, so it must not outlive the object.
LostBalanceNotice::~LostBalanceNotice() {
    if (engine::Scheduler* scheduler = director().getScheduler()) scheduler->unschedule(kKey, this);
}

void LostBalanceNotice::tell() {
    _sceneWhenFound = director().getRunningScene();
    _waited = 0;
    director().getScheduler()->schedule([this](float dt) { showWhenSettled(dt); }, this, 0, false, kKey);
}

bool LostBalanceNotice::isWaiting() const {
    return director().getScheduler()->isScheduled(kKey, this);
}

void LostBalanceNotice::showWhenSettled(float dt) {
    _waited += dt;
    if (director().isInTransition()) return;
    const bool newScene = director().getRunningScene() != _sceneWhenFound;
    // With a scene change after 3 s the toast comes once the transition is over; with none, when
    // _waited reaches 10 s.
    if (!newScene && _waited < kLongestWait) return;
    director().getScheduler()->unschedule(kKey, this);
    showToast(kText, kShownSeconds);
}

}  // namespace desktop
