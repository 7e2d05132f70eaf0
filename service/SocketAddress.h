#pragma once

#include <string>

namespace service {

// A connected socket's peer: its numeric address and port; "" and 0 when it has none.
struct SocketAddress {
    std::string ip;
    int port = 0;
};

SocketAddress peerAddressOf(int fd);

}  // namespace service
