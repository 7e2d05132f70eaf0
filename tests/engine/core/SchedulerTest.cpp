#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/Frame.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// Drives a scheduler the way the director does: start a frame, then update.
struct Frames {
    Scheduler scheduler;
    void run(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            beginFrame();
            scheduler.update(dt);
        }
    }
};

const int kTarget = 0;

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedRuns;
};

class SchedulerRuns : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerRuns, RunsAsOftenAsTheRulesSay) {
    const TimerCase& c = GetParam();
    Frames f;
    std::vector<float> arguments;
    f.scheduler.schedule([&](float dt) { arguments.push_back(dt); }, &kTarget, c.interval, c.repeat, c.delay, false,
                         "t");
    f.run(c.frames);
    EXPECT_EQ(static_cast<int>(arguments.size()), c.expectedRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerRuns,
    ::testing::Values(
        // Armed in frame N, first run in N+1; interval 0 means every frame.
        TimerCase{"every_frame", 0, Scheduler::REPEAT_FOREVER, 0, 10, 10},
        // Six frames of 1/60 s are 0.1 s despite float rounding.
        TimerCase{"tenth_of_a_second", 0.1f, Scheduler::REPEAT_FOREVER, 0, 60, 10},
        // Shorter than a frame: at most once per frame.
        TimerCase{"faster_than_frames", 0.005f, Scheduler::REPEAT_FOREVER, 0, 30, 30},
        TimerCase{"one_shot_after_delay", 0, 0, 0.5f, 60, 1},
        TimerCase{"one_shot_not_yet", 0, 0, 0.5f, 29, 0},
        TimerCase{"repeat_twice_more", 0.1f, 2, 0, 120, 3},
        TimerCase{"delay_then_interval", 0.25f, Scheduler::REPEAT_FOREVER, 0.5f, 60, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Scheduler, ArgumentIsTimeAccumulatedSinceLastRun) {
    Frames f;
    std::vector<float> arguments;
    f.scheduler.schedule([&](float dt) { arguments.push_back(dt); }, &kTarget, 0.005f, false, "fast");
    f.run(6);
    ASSERT_EQ(arguments.size(), 6u);
    for (float a : arguments) EXPECT_FLOAT_EQ(a, kFrame);

    Frames g;
    arguments.clear();
    g.scheduler.schedule([&](float dt) { arguments.push_back(dt); }, &kTarget, 0.1f, false, "slow");
    g.run(60);
    EXPECT_NEAR(std::accumulate(arguments.begin(), arguments.end(), 0.0f), 1.0f, 1e-4);
    for (float a : arguments) EXPECT_NEAR(a, 0.1f, 1e-5);
}

TEST(Scheduler, SelfDisarmAndRearmEachRunGivesOneRunPerFrame) {
    // The pattern of a callback that restarts itself with a half-frame interval every time it runs.
    Frames f;
    int runs = 0;
    std::function<void(float)> tick = [&](float) {
        ++runs;
        f.scheduler.unschedule("tick", &kTarget);
        f.scheduler.schedule(tick, &kTarget, 1.0f / 120, false, "tick");
    };
    f.scheduler.schedule(tick, &kTarget, 1.0f / 120, false, "tick");
    f.run(60);
    // Re-armed in frame N, it runs again in N+1: one run per frame after the arming frame.
    EXPECT_EQ(runs, 60);
}

TEST(Scheduler, ArmingAnArmedCallbackOnlyChangesItsInterval) {
    Frames f;
    int first = 0, second = 0;
    f.scheduler.schedule([&](float) { ++first; }, &kTarget, 0.5f, false, "k");
    f.run(15);  // a quarter of a second accumulated
    f.scheduler.schedule([&](float) { ++second; }, &kTarget, 0.25f, false, "k");
    f.run(1);
    EXPECT_EQ(first, 1);  // the accumulated time was kept and the first callback stays
    EXPECT_EQ(second, 0);
}

TEST(Scheduler, PausedTargetNeitherRunsNorAccumulates) {
    Frames f;
    std::vector<float> arguments;
    f.scheduler.schedule([&](float dt) { arguments.push_back(dt); }, &kTarget, 0.1f, false, "k");
    f.run(3);
    f.scheduler.pauseTarget(&kTarget);
    f.run(60);
    EXPECT_TRUE(arguments.empty());
    f.scheduler.resumeTarget(&kTarget);
    f.run(3);
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_NEAR(arguments[0], 0.1f, 1e-5);
}

TEST(Scheduler, ArmedWhilePausedStaysPausedAndUnscheduleAllForTargetStopsEverything) {
    Frames f;
    int runs = 0;
    f.scheduler.pauseTarget(&kTarget);
    f.scheduler.schedule([&](float) { ++runs; }, &kTarget, 0, false, "a");
    f.run(5);
    EXPECT_EQ(runs, 0);
    f.scheduler.resumeTarget(&kTarget);
    f.run(2);
    EXPECT_EQ(runs, 2);

    f.scheduler.scheduleUpdate([&](float) { ++runs; }, &kTarget, 0, false);
    f.scheduler.unscheduleAllForTarget(&kTarget);
    f.run(5);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(f.scheduler.isScheduled("a", &kTarget));
}

TEST(Scheduler, UpdatesRunBeforeTimersByPriority) {
    Frames f;
    std::vector<std::string> order;
    const int a = 0, b = 0, c = 0;
    f.scheduler.schedule([&](float) { order.push_back("timer"); }, &a, 0, false, "t");
    f.scheduler.scheduleUpdate([&](float) { order.push_back("late"); }, &b, 5, false);
    f.scheduler.scheduleUpdate([&](float) { order.push_back("early"); }, &c, -5, false);
    f.run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "timer"}));
}

}  // namespace
}  // namespace engine
