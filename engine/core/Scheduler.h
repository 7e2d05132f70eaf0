#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Timed callbacks and per-frame updates, keyed by (target, key).
//
// Rules the game relies on:
// - a callback armed during frame N runs first in frame N+1 or later, and at most once a frame;
// - its argument is the time accumulated since it last ran (or was armed), so the arguments
//   add up to the elapsed time; an interval of 0 means every frame;
// - arming an armed callback only changes its interval; disarming from inside it is safe;
// - a paused target's callbacks neither run nor accumulate time.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    // Runs `callback` after `delay`, then every `interval`, `repeat` more times (or forever).
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void scheduleOnce(Callback callback, const void* target, float delay, bool paused, const std::string& key) {
        schedule(std::move(callback), target, 0, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Every frame, before the timed callbacks; lower priority first, then in arming order.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    // For a target that is going away: its callbacks, and its paused mark, which would otherwise
    // outlive it (growing the list, and pausing whatever object is made next at its address).
    void forgetTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One frame's worth: per-frame updates, then timed callbacks.
    void update(float dt);

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned runsLeft;  // or REPEAT_FOREVER
        double elapsed = 0;
        bool waitingForDelay;
        bool paused;
        bool removed = false;
        uint64_t armedFrame;
    };
    struct Updater {
        const void* target;
        Callback callback;
        int priority;
        bool paused;
        bool removed = false;
        uint64_t armedFrame;
    };

    Timer* findTimer(const std::string& key, const void* target) const;
    void runUpdaters(float dt);
    void runTimers(float dt);
    void purge();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<Updater>> _updaters;
    std::vector<const void*> _pausedTargets;
    bool _updating = false;
};

}  // namespace engine
