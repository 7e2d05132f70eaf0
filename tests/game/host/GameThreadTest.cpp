#include <gtest/gtest.h>

#include <thread>

#include "GameTestSupport.h"
#include "game/host/GameThread.h"

namespace {

using GameThreadTest = game::testing::SceneTest;

TEST_F(GameThreadTest, WorkFromAnotherThreadWaitsForTheNextFrameOnTheGameThread) {
    const std::thread::id gameThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    auto work = [&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    };

    // Not known yet: even the game thread's own call waits for a frame, which teaches it.
    GameThread::run(work);
    EXPECT_EQ(runs, 0);
    runFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(GameThread::isCurrent());

    GameThread::run(work);
    EXPECT_EQ(runs, 2);  // on the game thread: at once

    std::thread worker([&] {
        EXPECT_FALSE(GameThread::isCurrent());
        GameThread::run(work);
    });
    worker.join();
    EXPECT_EQ(runs, 2);
    runFrames(1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(ranOn, gameThread);
}

}  // namespace
