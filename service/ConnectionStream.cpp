/*
 * Passes the HTTP layer's reads and writes on to a client connection and adds the time limits: one
 * fixed deadline shared by the reads, and a stall limit given to each write. A negative result
 * from either sets a flag that is not cleared again.
 */
#include "service/ConnectionStream.h"

#include "service/SocketAddress.h"

namespace service {

ConnectionStream::ConnectionStream(ClientConnection& connection, Deadline readDeadline,
                                   std::chrono::milliseconds writeStall)
    : _connection(connection), _readDeadline(readDeadline), _writeStall(writeStall) {}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    const ssize_t got = _connection.read(ptr, size, _readDeadline);
    // A result of 0 is not counted as a failure.
    _failed = _failed || got < 0;
    return got;
}

// A read past its deadline still lets the refusal it leads to go out.
ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    const ssize_t wrote = _connection.write(ptr, size, _writeStall);
    _failed = _failed || wrote < 0;
    return wrote;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = _connection.remoteAddress();
    port = _connection.remotePort();
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    // Looked up from the socket on each call.
    const SocketAddress local = localAddressOf(_connection.fd());
    ip = local.ip;
    port = local.port;
}

}  // namespace service
