#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
}

// The host event channel. Events raised while a scene change runs are queued and delivered, in
// order, when the next scene has finished entering.
class CommonFunction {
public:
    static void SendBroadCastGameEvent(int id, const char* payload);
    // True queues raised events; false delivers the queue and then every event at once.
    static void SetEventReceiveState(bool pending);
    // Stores a downloaded picture in the texture cache under its URL, then raises event 6.
    static void PushImageData(engine::Image* image, const char* url);
    static void updateDeviceInfo(const char* json);

    static bool isPending() { return _isPending; }
    static size_t pendingEventCount() { return _listPendingEvents.size(); }
    // Back to the state at start (queueing, nothing queued); for tests and replays.
    static void resetChannel();

private:
    struct PendingEvent {
        int id;
        std::optional<std::string> payload;
    };
    static void dispatch(int id, const std::optional<std::string>& payload);

    static bool _isPending;
    static std::vector<PendingEvent> _listPendingEvents;
};
