#pragma once

#include "desktop/host/ServiceCalls.h"

namespace web {

// The desktop host's own way to the service, closed in the browser: the page takes the tickets,
// sends the replays, signs in and shows the boards, with the service that served it. Two
// holders of one device's tickets would void each other's (a new ticket voids the one before).
class PageServiceCalls final : public desktop::ServiceCalls {
public:
    // Answers as unreachable, at the next frame.
    void send(const desktop::ServiceRequest& request, Done done) override;
    bool available() const override { return false; }
};

}  // namespace web
