#pragma once

#include <string>

namespace service {

// A socket's numeric address and port, its own or its peer's; "" and 0 when it has none.
struct SocketAddress {
    std::string ip;
    int port = 0;
};

SocketAddress peerAddressOf(int fd);
SocketAddress localAddressOf(int fd);

}  // namespace service
