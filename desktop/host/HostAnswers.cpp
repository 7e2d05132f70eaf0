/*
 * Delivers host events to the game, at once or through the director's main-thread queue. Both
 * posting functions end in raiseHostEvent, which picks the call with or without a text.
 */
#include "desktop/host/HostAnswers.h"

#include "engine/director/Director.h"
#include "game/host/NativeCall.h"

namespace desktop {

void raiseHostEvent(const HostEvent& event) {
    if (event.payload) {
        NativeCall::SendBroadCastGameEvent(event.id, event.payload->c_str());
    } else {
        NativeCall::SendBroadCastGameEvent(event.id);
    }
}

void postHostEvents(std::vector<HostEvent> events) {
    // The closure owns the events, because the caller's list is gone by the time it runs.
    engine::Director::getInstance()->performInMainThread([events = std::move(events)] {
        for (const HostEvent& event : events) raiseHostEvent(event);
    });
}

void postHostEvent(int id, std::optional<std::string> payload) {
    postHostEvents({{id, std::move(payload)}});
}

}  // namespace desktop
