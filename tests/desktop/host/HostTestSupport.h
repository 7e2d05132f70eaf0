/*
 * Gives host tests a repeatable world: simulated time, a fresh director with a running scene, and
 * data and config directories private to the test. SetUp() prepares these but makes no host; a
 * test calls startHost(), or builds a part of the host by itself, and moves time on with
 * runFrames(). Events sent to the game gather in `heard`, and clipboard and browser calls in the
 * `desktop` log.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/host/DesktopHost.h"
#include "engine/core/Clock.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Scene.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeHelper.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/GameEventId.h"

namespace desktop::testing {

constexpr float kFrame = 1.0f / 60;

struct HeardEvent {
    int id;
    // Unset when the event carried a null payload, which is kept apart from an empty string.
    std::optional<std::string> payload;
    bool operator==(const HeardEvent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints events with it when a comparison
// fails.
inline std::ostream& operator<<(std::ostream& out, const HeardEvent& event) {
    return out << event.id << ":" << (event.payload ? *event.payload : "<none>");
}

// The clipboard and browser of a test: records what the host hands them.
class FakeDesktop : public DesktopSystem {
public:
    // Shared so that the test can still read it after the host, which is given the FakeDesktop, is
    // gone or replaced.
    struct Log {
        std::vector<std::string> clipboard;
        std::vector<std::string> opened;
        bool works = true;
    };
    explicit FakeDesktop(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    bool copyToClipboard(const std::string& text) override {
        if (_log->works) _log->clipboard.push_back(text);
        return _log->works;
    }
    bool openUrl(const std::string& url) override {
        if (_log->works) _log->opened.push_back(url);
        return _log->works;
    }

private:
    std::shared_ptr<Log> _log;
};

// A desktop host installed into the bridge over a private data directory, a running scene, the
// simulated clock, and every host event the game would receive, in order.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::useSimulatedTime();
        director().reset();
        director().getView().setFrameSize({640, 960});
        director().getView().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::SHOW_ALL);
        CommonFunction::resetChannel();
        CommonFunction::SetEventReceiveState(false);
        // Static, so a value would otherwise carry over from a test run earlier in the same
        // process.
        NativeHelper::_strDeviceId.clear();
        // No web service unless a test gives the host one.
        GameUtils::setApiBaseUrl("");

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs side by side apart; ids come round again, so an old directory
        // of the same name is cleared below.
        _root = std::filesystem::path(::testing::TempDir()) /
                ("ovivolley-host-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        config.dataDir = (_root / "data").string();
        config.configDir = (_root / "config").string();
        config.sponsorCardSeconds = 1.0f;

        director().getEventDispatcher()->addCustomEventListener(
            GLOBAL_GAME_EVENT, [this](engine::EventCustom* event) {
                const auto* data = static_cast<const GameEventData*>(event->getUserData());
                // The payload is copied so that `heard` does not depend on the event's memory, and
                // null is caught first because std::string cannot be made from it.
                heard.push_back(
                    {data->id, data->payload ? std::optional<std::string>(data->payload) : std::nullopt});
            });
        scene = engine::Scene::create();
        director().runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        // The host goes first, while the director and HTTP client are still there, and the
        // directory last, when no host is left to write to it.
        host.reset();
        engine::HttpClient::destroyInstance();
        director().reset();
        CommonFunction::resetChannel();
        engine::Clock::useRealTime();
        std::filesystem::remove_all(_root);
    }

    DesktopHost& startHost(std::unique_ptr<ServiceCalls> service = nullptr) {
        // Ends the old host before the new one is built, so a second call acts as a restart over
        // the same directories. References returned earlier are then dangling.
        host.reset();
        host =
            std::make_unique<DesktopHost>(config, std::make_unique<FakeDesktop>(desktop), std::move(service));
        host->install();
        return *host;
    }
    std::string dataFile(const std::string& name) const {
        return (std::filesystem::path(config.dataDir) / name).string();
    }

    static engine::Director& director() { return *engine::Director::getInstance(); }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) director().mainLoop(kFrame);
    }
    // Taps the middle of the screen (frame pixels of the 640 × 960 frame).
    static void tapScreen() {
        // Both phases are queued ahead of one frame. The frame is twice the design size, so {320,
        // 480} is {160, 240} in design units.
        director().queueTouch(engine::EventTouch::Phase::BEGAN, 1, {320, 480});
        director().queueTouch(engine::EventTouch::Phase::ENDED, 1, {320, 480});
        runFrames(1);
    }

    DesktopHostConfig config;
    std::shared_ptr<FakeDesktop::Log> desktop = std::make_shared<FakeDesktop::Log>();
    std::unique_ptr<DesktopHost> host;
    engine::Scene* scene = nullptr;
    std::vector<HeardEvent> heard;

private:
    std::filesystem::path _root;
};

}  // namespace desktop::testing
