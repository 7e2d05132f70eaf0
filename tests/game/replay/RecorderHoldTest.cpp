#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/replay/Recorder.h"

namespace {

// A gem credit from the service changes what a game can buy, so it must not land in the middle
// of a recorded game (its replay would play on without it): it waits for the game's end.
TEST(RecorderHold, WorkFromOutsideWaitsForTheLiveGameToEnd) {
    replay::Recorder& recorder = replay::Recorder::shared();
    int ran = 0;
    recorder.runOutsideGame([&ran] { ++ran; });
    EXPECT_EQ(ran, 1) << "no game: at once";

    engine::RefPtr<engine::Node> finished(engine::Node::create());
    recorder.beginGame(finished.get(), 0, 1);
    recorder.runOutsideGame([&ran] { ++ran; });
    recorder.runOutsideGame([&ran] { ran += 10; });
    EXPECT_EQ(ran, 1);
    recorder.finishGame(finished.get(), 0);
    EXPECT_EQ(ran, 12) << "both ran, in order, at the game's end";

    engine::RefPtr<engine::Node> left(engine::Node::create());
    recorder.beginGame(left.get(), 1, 2);
    recorder.runOutsideGame([&ran] { ++ran; });
    EXPECT_EQ(ran, 12);
    recorder.forgetGame(left.get());
    EXPECT_EQ(ran, 13) << "a game left before its result also lets it run";
    engine::AutoreleasePool::shared().drain();  // no frame ran to drain what create() made
}

}  // namespace
