#include "service/ClientConnection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace service {
namespace {

constexpr size_t kChunkBytes = 16 * 1024;
// A head this long without its end is handed on as it is, for the HTTP layer to refuse.
constexpr size_t kMaxHeadBytes = 64 * 1024;

int millisecondsUntil(Deadline deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 1000 * 60 * 60));
}

}  // namespace

ClientConnection::ClientConnection(int fd, SSL_CTX* tls, std::string remoteAddress, int remotePort)
    : _fd(fd), _remoteAddress(std::move(remoteAddress)), _remotePort(remotePort) {
    fcntl(_fd, F_SETFL, fcntl(_fd, F_GETFL) | O_NONBLOCK);
    // An answer goes out in more than one write; waiting for the client's delayed ACK before the
    // last of them would add 40 ms to every request on a kept-alive connection.
    const int on = 1;
    setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!tls) {
        _handshaken = true;
        return;
    }
    _ssl = SSL_new(tls);
    if (!_ssl || SSL_set_fd(_ssl, _fd) != 1) {
        _failed = true;
        return;
    }
    SSL_set_accept_state(_ssl);
}

ClientConnection::~ClientConnection() {
    if (_ssl) {
        // The close_notify, when it can go at once; a client gone already gets nothing.
        if (_handshaken && !_failed) SSL_shutdown(_ssl);
        SSL_free(_ssl);
    }
    ::shutdown(_fd, SHUT_RDWR);
    close(_fd);
}

void ClientConnection::shutdown() {
    ::shutdown(_fd, SHUT_RDWR);
}

ClientConnection::Progress ClientConnection::readAvailable() {
    if (_failed) return Progress::CLOSED;
    if (!_handshaken && !finishHandshake()) return _failed ? Progress::CLOSED : Progress::WAITING;
    if (headComplete()) return Progress::HEAD_COMPLETE;
    if (!readNow()) return Progress::CLOSED;
    return headComplete() ? Progress::HEAD_COMPLETE : Progress::WAITING;
}

ClientConnection::Progress ClientConnection::readArriving(std::chrono::microseconds wait) {
    if (!hasBytes()) waitFor(awaitedEvents(), std::chrono::steady_clock::now() + wait);
    return readAvailable();
}

bool ClientConnection::finishHandshake() {
    ERR_clear_error();
    const int done = SSL_do_handshake(_ssl);
    if (done == 1) {
        _handshaken = true;
        _wantsWrite = false;
        return true;
    }
    const int why = SSL_get_error(_ssl, done);
    _wantsWrite = why == SSL_ERROR_WANT_WRITE;
    _failed = why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE;
    return false;
}

bool ClientConnection::readNow() {
    for (;;) {
        if (_buffered.size() - _consumed >= kMaxHeadBytes) return true;
        const ssize_t got = receiveChunk();
        if (got < 0) return false;
        if (got == 0) return true;
    }
}

ssize_t ClientConnection::receiveChunk() {
    dropConsumed();
    const size_t before = _buffered.size();
    _buffered.resize(before + kChunkBytes);
    ssize_t got;
    if (_ssl) {
        ERR_clear_error();
        got = SSL_read(_ssl, _buffered.data() + before, static_cast<int>(kChunkBytes));
        if (got <= 0) {
            const int why = SSL_get_error(_ssl, static_cast<int>(got));
            _wantsWrite = why == SSL_ERROR_WANT_WRITE;
            const bool waits = why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE;
            _failed = !waits;
            got = waits ? 0 : -1;
        }
    } else {
        got = recv(_fd, _buffered.data() + before, kChunkBytes, 0);
        if (got == 0) {
            got = -1;
        } else if (got < 0) {
            const bool waits = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            _failed = !waits;
            got = waits ? 0 : -1;
        }
    }
    _buffered.resize(before + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    return got;
}

// The head ends at its first empty line; a line ending in a bare LF does not count, as the HTTP
// layer skips such lines. A head that starts with an empty line is the HTTP layer's to refuse.
bool ClientConnection::headComplete() {
    if (_buffered.size() - _consumed >= kMaxHeadBytes) return true;
    if (_buffered.compare(_consumed, 2, "\r\n") == 0) return true;
    const size_t from = std::max(_consumed, _scanned >= 2 ? _scanned - 2 : 0);
    if (_buffered.find("\n\r\n", from) != std::string::npos) return true;
    _scanned = _buffered.size();
    return false;
}

ssize_t ClientConnection::read(char* into, size_t size, Deadline deadline) {
    while (!hasBytes()) {
        if (_failed) return -1;
        const ssize_t got = receiveChunk();
        if (got < 0) return -1;
        if (got == 0 && !waitFor(awaitedEvents(), deadline)) return -1;
    }
    const size_t taken = std::min(size, _buffered.size() - _consumed);
    std::memcpy(into, _buffered.data() + _consumed, taken);
    _consumed += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ClientConnection::write(const char* from, size_t size, std::chrono::milliseconds stall) {
    size_t sent = 0;
    while (sent < size && !_failed) {
        const size_t left = size - sent;
        ssize_t wrote;
        short awaited = POLLOUT;
        if (_ssl) {
            ERR_clear_error();
            wrote = SSL_write(_ssl, from + sent, static_cast<int>(std::min<size_t>(left, 1 << 30)));
            if (wrote <= 0) {
                const int why = SSL_get_error(_ssl, static_cast<int>(wrote));
                if (why == SSL_ERROR_WANT_READ) awaited = POLLIN;
                _failed = why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE;
                wrote = 0;
            }
        } else {
            wrote = send(_fd, from + sent, left, MSG_NOSIGNAL);
            if (wrote < 0) {
                _failed = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
                wrote = 0;
            }
        }
        sent += static_cast<size_t>(wrote);
        if (wrote == 0 && !_failed && !waitFor(awaited, std::chrono::steady_clock::now() + stall))
            _failed = true;
    }
    return _failed ? -1 : static_cast<ssize_t>(size);
}

bool ClientConnection::waitFor(short events, Deadline deadline) const {
    for (;;) {
        pollfd watched{_fd, events, 0};
        const int ready = poll(&watched, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

void ClientConnection::dropConsumed() {
    if (_consumed == 0) return;
    _buffered.erase(0, _consumed);
    _scanned = _scanned > _consumed ? _scanned - _consumed : 0;
    _consumed = 0;
}

}  // namespace service
