#include "game/host/GameThread.h"

#include <atomic>
#include <thread>

#include "engine/director/Director.h"

namespace {

// A default id is no thread: unknown until the first frame has run posted work.
std::atomic<std::thread::id> gameThreadId{};

void postToNextFrame(std::function<void()> work) {
    engine::Director::getInstance()->performInMainThread([work = std::move(work)] {
        gameThreadId.store(std::this_thread::get_id());
        if (work) work();
    });
}

}  // namespace

bool GameThread::isCurrent() {
    return gameThreadId.load() == std::this_thread::get_id();
}

void GameThread::run(std::function<void()> work) {
    if (isCurrent()) {
        if (work) work();
        return;
    }
    postToNextFrame(std::move(work));
}

void GameThread::learnAtNextFrame() {
    postToNextFrame(nullptr);
}
