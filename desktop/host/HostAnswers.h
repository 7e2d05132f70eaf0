#pragma once

#include <optional>
#include <string>
#include <vector>

// How the desktop host answers the game: host events raised through the game's entry point.
// A phone's host answers a call later, never inside it, so answers to a call are posted to the
// next frame; the game is not re-entered while it is still in its call to the host.
namespace desktop {

struct HostEvent {
    int id;
    std::optional<std::string> payload;  // none: the event without a text
};

// Raised in order at the start of the next frame, on the main thread.
void postHostEvents(std::vector<HostEvent> events);
void postHostEvent(int id, std::optional<std::string> payload = std::nullopt);
// Raised now; for answers that do not come from inside a call of the game (timers, start-up).
void raiseHostEvent(const HostEvent& event);

}  // namespace desktop
