/*
 * Asks the system for a connected socket's peer and writes it as text; if either step fails, the
 * result is the empty SocketAddress.
 */
#include "service/SocketAddress.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstdlib>

namespace service {
namespace {

SocketAddress numeric(const sockaddr_storage& address, socklen_t length) {
    char host[NI_MAXHOST], port[NI_MAXSERV];
    // The numeric flags avoid a name lookup and give atoi a port in digits.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, port, sizeof port,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    return {host, std::atoi(port)};
}

}  // namespace

SocketAddress peerAddressOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return numeric(address, length);
}

}  // namespace service
