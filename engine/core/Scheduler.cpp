/*
 * Runs per-frame updaters and then timers for each update(), driven by the frame number as well as
 * by the time step. Entries are heap-allocated and found by target, timers also by key. While a
 * pass is running, removal just sets a flag and new entries go at the end, so indexes and
 * references used by the loops stay valid; purge() then drops the flagged entries and restores
 * priority order. Outside a pass, unscheduling purges at once. Targets are compared by address and
 * never dereferenced here.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Frame.h"

namespace engine {
namespace {

// Frame times are sums of floats: a hair of tolerance keeps "six frames of 1/60 s" equal to 0.1 s.
constexpr double kTimeTolerance = 1e-6;

// `repeat` counts the runs after the first, so 0 gives 1 run and 2 gives 3. The forever value
// passes through because adding one to UINT_MAX would wrap to 0.
unsigned runsFor(unsigned repeat) {
    return repeat == Scheduler::REPEAT_FOREVER ? Scheduler::REPEAT_FOREVER : repeat + 1;
}

}  // namespace

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& timer : _timers) {
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // For a pair that is already armed, the new callback, repeat, delay and paused arguments are
    // dropped, and the time gathered so far is kept.
    if (Timer* armed = findTimer(key, target)) {
        armed->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>(Timer{target, key, std::move(callback), std::max(0.0f, interval),
                                               std::max(0.0f, delay), runsFor(repeat), 0, delay > 0,
                                               paused || isTargetPaused(target), false, currentFrame()});
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* timer = findTimer(key, target)) timer->removed = true;
    if (!_updating) purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    for (const auto& updater : _updaters) {
        if (!updater->removed && updater->target == target) return;
    }
    auto updater = std::make_unique<Updater>(
        Updater{target, std::move(callback), priority, paused || isTargetPaused(target), false, currentFrame()});
    // Stops at the first strictly greater priority, so equals keep their arming order: a new 0 in
    // {-1, 0, 5} lands just before the 5.
    auto position = std::find_if(_updaters.begin(), _updaters.end(),
                                 [priority](const auto& u) { return u->priority > priority; });
    if (_updating) {
        _updaters.push_back(std::move(updater));  // sorted at the next purge; skipped this frame anyway
    } else {
        _updaters.insert(position, std::move(updater));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (const auto& updater : _updaters) {
        if (updater->target == target) updater->removed = true;
    }
    if (!_updating) purge();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (const auto& timer : _timers) {
        if (timer->target == target) timer->removed = true;
    }
    unscheduleUpdate(target);
}

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    std::erase(_pausedTargets, target);
}

void Scheduler::unscheduleAll() {
    for (const auto& timer : _timers) timer->removed = true;
    for (const auto& updater : _updaters) updater->removed = true;
    if (!_updating) purge();
}

void Scheduler::pauseTarget(const void* target) {
    // The mark is kept besides the flags so that callbacks armed later for this target start out
    // paused.
    if (!isTargetPaused(target)) _pausedTargets.push_back(target);
    for (const auto& timer : _timers) {
        if (timer->target == target) timer->paused = true;
    }
    for (const auto& updater : _updaters) {
        if (updater->target == target) updater->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    std::erase(_pausedTargets, target);
    // Also wakes callbacks that were armed with `paused` set, as both causes share one flag.
    for (const auto& timer : _timers) {
        if (timer->target == target) timer->paused = false;
    }
    for (const auto& updater : _updaters) {
        if (updater->target == target) updater->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end();
}

void Scheduler::update(float dt) {
    _updating = true;
    runUpdaters(dt);
    runTimers(dt);
    _updating = false;
    purge();
}

void Scheduler::runUpdaters(float dt) {
    const uint64_t frame = currentFrame();
    const size_t count = _updaters.size();  // added during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Stays valid if the callback arms more updaters: growing the vector moves the unique_ptr,
        // not the Updater.
        Updater& updater = *_updaters[i];
        if (updater.removed || updater.paused || updater.armedFrame == frame) continue;
        updater.callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    const uint64_t frame = currentFrame();
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& timer = *_timers[i];
        if (timer.removed || timer.paused || timer.armedFrame == frame) continue;
        timer.elapsed += dt;
        // A delay stands in for the interval before the first run: delay 0.5 with interval 0.1
        // runs at about 0.5, 0.6 and 0.7. Without a delay the first run waits one interval.
        const double due = timer.waitingForDelay ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeTolerance < due) continue;

        // Overshoot is handed to the callback, not carried over: with interval 0.1 and frames of
        // 0.04, the third frame runs it with 0.12 and counting restarts at 0.
        const auto argument = static_cast<float>(timer.elapsed);
        timer.elapsed = 0;
        timer.waitingForDelay = false;
        // Flagged before the call, so during its last run the callback can arm the same key again
        // and get a fresh timer.
        if (timer.runsLeft != REPEAT_FOREVER && --timer.runsLeft == 0) timer.removed = true;
        Callback callback = timer.callback;  // the timer may be disarmed and re-armed inside
        callback(argument);
    }
}

void Scheduler::purge() {
    std::erase_if(_timers, [](const auto& t) { return t->removed; });
    std::erase_if(_updaters, [](const auto& u) { return u->removed; });
    std::stable_sort(_updaters.begin(), _updaters.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

}  // namespace engine
