#pragma once

#include <httplib.h>

#include <chrono>

#include "service/ClientConnection.h"

namespace service {

// One request's view of a client connection for the HTTP layer: reads end at a deadline, writes
// when the client stops taking the answer.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(ClientConnection& connection, Deadline readDeadline,
                     std::chrono::milliseconds writeStall);

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _connection.fd(); }

    // A read or write failed: whatever the HTTP layer made of it, the connection cannot go on.
    bool failed() const { return _failed; }

private:
    ClientConnection& _connection;
    Deadline _readDeadline;
    std::chrono::milliseconds _writeStall;
    bool _failed = false;
};

}  // namespace service
