#pragma once

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <string>

namespace service {

using Deadline = std::chrono::steady_clock::time_point;

// One accepted client connection, over TLS or plain: a non-blocking socket and the bytes read
// ahead of the HTTP layer. The head of a request is gathered without ever waiting; a worker then
// reads the rest and writes the answer, waiting with poll no longer than it is given.
class ClientConnection {
public:
    // Owns `fd` from here on; `tls` null serves plain HTTP.
    ClientConnection(int fd, SSL_CTX* tls, std::string remoteAddress, int remotePort);
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    enum class Progress { WAITING, HEAD_COMPLETE, CLOSED };
    // Takes what has arrived: the TLS handshake first, then request bytes until a whole head.
    Progress readAvailable();
    // As readAvailable, after waiting up to `wait` for something to read.
    Progress readArriving(std::chrono::microseconds wait);
    // What to wait for before `readAvailable` can move on (a handshake may have to write).
    short awaitedEvents() const { return _wantsWrite ? POLLOUT : POLLIN; }
    bool hasBytes() const { return _buffered.size() > _consumed; }

    // Buffered bytes first, then the socket; -1 once `deadline` passes or the connection fails.
    ssize_t read(char* into, size_t size, Deadline deadline);
    // All of `size` or -1: a client that takes nothing for `stall` is given up on.
    ssize_t write(const char* from, size_t size, std::chrono::milliseconds stall);
    // Ends reads and writes from any thread, waking a worker that waits on them.
    void shutdown();

    int fd() const { return _fd; }
    const std::string& remoteAddress() const { return _remoteAddress; }
    int remotePort() const { return _remotePort; }
    int requestsServed = 0;

private:
    bool finishHandshake();
    // Appends what the socket holds now; false when the connection ended or failed.
    bool readNow();
    // Reads one chunk, returning its length, 0 when nothing is there yet and -1 at the end.
    ssize_t receiveChunk();
    bool headComplete();
    bool waitFor(short events, Deadline deadline) const;
    void dropConsumed();

    int _fd;
    SSL* _ssl = nullptr;
    bool _handshaken = false;
    bool _failed = false;
    bool _wantsWrite = false;
    std::string _buffered;
    size_t _consumed = 0;
    size_t _scanned = 0;  // where the search for the head's end goes on
    std::string _remoteAddress;
    int _remotePort;
};

}  // namespace service
