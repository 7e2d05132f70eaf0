#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// How long a client may take, how much it may send and how many connections it may hold: a
// client that trickles its request or never sends one is closed, so slow clients cannot starve
// the others, and no request can make the service hold more than its head and body caps.
struct ConnectionLimits {
    // From accept (or the first byte of a kept-alive connection's next request) to the end of the
    // request line and headers, the TLS handshake included, whatever the client trickles.
    std::chrono::milliseconds headTime{10000};
    // A kept-alive connection waiting for its next request.
    std::chrono::milliseconds idleTime{2000};
    // From a complete head to the end of its body.
    std::chrono::milliseconds bodyTime{10000};
    // An answer that makes no progress for this long is abandoned.
    std::chrono::milliseconds writeStallTime{5000};
    int maxConnections = 512;
    int maxPerAddress = 32;
    // A head over either is answered 431; a body over its cap 400. The game's requests have no
    // body at all, and their heads are well under 1 KB.
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaderLines = 100;
    size_t maxBodyBytes = 1024;
    // The paths that take a file as their body (a replay), and the cap of such a body.
    std::vector<std::string> uploadPaths;
    size_t maxUploadBytes = 0;

    bool isUploadTarget(std::string_view target) const {
        const std::string_view path = target.substr(0, target.find('?'));
        for (const std::string& upload : uploadPaths)
            if (path == upload) return true;
        return false;
    }
};

}  // namespace service
