#include "service/ClientConnection.h"

#include <algorithm>
#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "service/HttpServer.h"

namespace service {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TlsStream = asio::ssl::stream<tcp::socket>;

// What a file answer reads and writes at a time: a 20 MB file is never held whole.
constexpr size_t kFileChunkBytes = size_t{64} << 10;
// A closing connection's unread bytes are taken for this long, at most this many, so that the
// close does not reset the connection under its last answer.
constexpr auto kLingerTime = std::chrono::milliseconds(1000);
constexpr size_t kLingerBytes = size_t{64} << 10;
// What the log shows of a request line the engine could not read: its first word, this long.
constexpr size_t kShownMethodBytes = 32;

enum class Stage { HANDSHAKE, IDLE, HEAD, BODY, ANSWER, CLOSING };

bool isParseError(const beast::error_code& error) {
    return error.category() == beast::http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

// The request line's first word, from bytes the parser did not take.
std::string firstWordOf(const beast::flat_buffer& buffer) {
    const auto bytes = buffer.data();
    const char* begin = static_cast<const char*>(bytes.data());
    const size_t length = std::min(bytes.size(), kShownMethodBytes);
    size_t end = 0;
    while (end < length && begin[end] != ' ' && begin[end] != '\r' && begin[end] != '\n') ++end;
    return std::string(begin, end);
}

// The status line and headers; Content-Length is left out where a body cannot be. A kept-alive
// answer says how long the connection waits, so that a client does not send on one being closed.
std::string headOf(const HttpAnswer& answer, bool keepAlive, std::chrono::milliseconds idleTime) {
    const auto reason = http::obsolete_reason(static_cast<http::status>(answer.status));
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " ";
    head.append(reason.data(), reason.size());
    head += "\r\n";
    for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
    if (answer.status != 304 && answer.status != 204)
        head += "Content-Length: " + std::to_string(answer.bodyLength()) + "\r\n";
    if (keepAlive) {
        const auto seconds =
            std::max<long long>(1, std::chrono::duration_cast<std::chrono::seconds>(idleTime).count());
        head += "Keep-Alive: timeout=" + std::to_string(seconds) + "\r\n";
    } else {
        head += "Connection: close\r\n";
    }
    return head + "\r\n";
}

template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

    Connection(ServerContext& server, Stream stream, std::string remoteAddress)
        : _server(server),
          _stream(std::move(stream)),
          _timer(_stream.get_executor()),
          _buffer(server.limits.maxHeadBytes + server.limits.maxBodyBytes + 4096),
          _remoteAddress(std::move(remoteAddress)) {}

    ~Connection() {
        if (_answering) _server.answerEnds();
        _server.counter.release(_remoteAddress);
    }

    void start() {
        if constexpr (kTls) {
            enter(Stage::HANDSHAKE, _server.limits.headTime);
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](const beast::error_code& error) {
                                        if (error) return self->close();
                                        self->_stage = Stage::HEAD;  // in the same time
                                        self->readHead();
                                    });
        } else {
            enter(Stage::HEAD, _server.limits.headTime);
            readHead();
        }
    }

private:
    tcp::socket& socket() { return beast::get_lowest_layer(_stream); }

    // Moves to `stage`, with `time` for it from now.
    void enter(Stage stage, std::chrono::milliseconds time) {
        _stage = stage;
        _timer.expires_after(time);
        _timer.async_wait(
            [self = this->shared_from_this(), generation = ++_generation](const beast::error_code& error) {
                if (!error && generation == self->_generation) self->expired();
            });
    }

    void expired() {
        switch (_stage) {
            case Stage::HANDSHAKE:
            case Stage::HEAD:
                logTimedOut("the request's head did not arrive in time");
                return close();
            case Stage::BODY: {
                // The read is cancelled, not the connection: the refusal can still go out.
                _bodyLate = true;
                beast::error_code ignored;
                socket().cancel(ignored);
                return;
            }
            case Stage::IDLE:
            case Stage::ANSWER:
            case Stage::CLOSING:
                return close();
        }
    }

    void logTimedOut(const char* reason) {
        if (!_server.log.enabled(LogLevel::WARN)) return;
        Json::Value fields;
        fields["remote"] = _remoteAddress;
        fields["reason"] = reason;
        _server.log.write(LogLevel::WARN, "connection_timed_out", fields);
    }

    // A kept-alive connection: its next request may be read already, else it is waited for.
    void awaitNextRequest() {
        if (_server.stopping) return close();
        if (_buffer.size() > 0) {
            enter(Stage::HEAD, _server.limits.headTime);
            return readHead();
        }
        enter(Stage::IDLE, _server.limits.idleTime);
        _stream.async_read_some(
            _buffer.prepare(kFileChunkBytes / 4),
            [self = this->shared_from_this()](const beast::error_code& error, size_t got) {
                if (error) return self->close();
                self->_buffer.commit(got);
                self->enter(Stage::HEAD, self->_server.limits.headTime);
                self->readHead();
            });
    }

    void readHead() {
        _parser.emplace();
        _parser->header_limit(static_cast<uint32_t>(_server.limits.maxHeadBytes));
        _parser->body_limit(std::max(_server.limits.maxBodyBytes, _server.limits.maxUploadBytes));
        http::async_read_header(_stream, _buffer, *_parser,
                                [self = this->shared_from_this()](const beast::error_code& error, size_t) {
                                    self->headRead(error);
                                });
    }

    void headRead(const beast::error_code& error) {
        if (error == http::error::header_limit || error == http::error::buffer_overflow) return refuse(431);
        if (error == http::error::body_limit) return refuse(413);
        if (error) return isParseError(error) ? refuse(400) : close();
        const auto& head = _parser->get();
        if (static_cast<size_t>(std::distance(head.begin(), head.end())) > _server.limits.maxHeaderLines)
            return refuse(431);
        // The parser takes a length given twice alike as one; a proxy in front may not.
        if (head.count(http::field::content_length) > 1) return refuse(400);
        if (head.method() == http::verb::unknown) return refuse(405);
        // Only an upload path may send a large body; every other keeps the small cap.
        const size_t bodyCap = _server.limits.isUploadTarget(std::string_view(head.target()))
                                   ? _server.limits.maxUploadBytes
                                   : _server.limits.maxBodyBytes;
        if (const auto length = _parser->content_length(); length && *length > bodyCap) return refuse(413);
        _parser->body_limit(bodyCap);
        if (_parser->is_done()) return dispatch();
        enter(Stage::BODY, _server.limits.bodyTime);
        http::async_read(_stream, _buffer, *_parser,
                         [self = this->shared_from_this()](const beast::error_code& bodyError, size_t) {
                             self->bodyRead(bodyError);
                         });
    }

    void bodyRead(const beast::error_code& error) {
        if (_bodyLate) return refuse(408);
        if (error == http::error::body_limit) return refuse(413);
        if (error) return isParseError(error) ? refuse(400) : close();
        dispatch();
    }

    // The whole request goes to a worker; its answer comes back to this connection's thread.
    void dispatch() {
        auto& message = _parser->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        for (const auto& field : message)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.bodyBytes = message.body().size();
        request.body = std::move(message.body());
        request.remoteAddress = _remoteAddress;
        const bool isHead = message.method() == http::verb::head;
        const bool keepAlive =
            message.keep_alive() && ++_served < HttpServer::kRequestsPerConnection && !_server.stopping;
        _parser.reset();
        enter(Stage::ANSWER, std::chrono::hours(24));  // the handler's time is the store's to bound
        _answering = true;
        _server.answerBegins();
        // The stage's timer holds the connection meanwhile; a stop may end it before the answer.
        std::weak_ptr<Connection> weak = this->shared_from_this();
        asio::post(_server.workers,
                   [&server = _server, weak, request = std::move(request), isHead, keepAlive]() mutable {
                       HttpAnswer answer = server.handler(request);
                       const auto self = weak.lock();
                       if (!self) return;
                       asio::post(self->_stream.get_executor(),
                                  [self, answer = std::move(answer), isHead, keepAlive]() mutable {
                                      self->send(std::move(answer), isHead, keepAlive);
                                  });
                   });
    }

    // Anything unread may be the start of a request smuggled into this one: the connection ends.
    void refuse(int status) {
        RefusedRequest refused;
        refused.status = status;
        refused.remoteAddress = _remoteAddress;
        if (_parser && _parser->is_header_done()) {
            refused.method = std::string(_parser->get().method_string());
            refused.target = std::string(_parser->get().target());
        } else {
            refused.method = firstWordOf(_buffer);
        }
        _parser.reset();
        _answering = true;
        _server.answerBegins();
        send(_server.refusal(refused), false, false);
    }

    void send(HttpAnswer answer, bool isHead, bool keepAlive) {
        _answer = std::move(answer);
        _keepAlive = keepAlive;
        _head = headOf(_answer, keepAlive, _server.limits.idleTime);
        enter(Stage::ANSWER, _server.limits.writeStallTime);
        const bool withBody = !isHead && !_answer.file;
        const std::array<asio::const_buffer, 2> parts = {
            asio::buffer(_head), withBody ? asio::buffer(_answer.body) : asio::const_buffer()};
        _fileSent = 0;
        _fileBody = !isHead && _answer.file;
        asio::async_write(_stream, parts,
                          [self = this->shared_from_this()](const beast::error_code& error, size_t) {
                              if (error) return self->close();
                              self->sendFileChunk();
                          });
    }

    void sendFileChunk() {
        if (!_fileBody || _fileSent >= _answer.fileLength) return answered();
        _chunk.resize(kFileChunkBytes);
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(kFileChunkBytes, _answer.fileLength - _fileSent));
        const size_t got = _answer.file->readAt(_answer.fileOffset + _fileSent, _chunk.data(), wanted);
        // A file cut short since it was opened cannot keep its announced length.
        if (got == 0) return close();
        _fileSent += got;
        enter(Stage::ANSWER, _server.limits.writeStallTime);
        asio::async_write(_stream, asio::buffer(_chunk.data(), got),
                          [self = this->shared_from_this()](const beast::error_code& error, size_t) {
                              if (error) return self->close();
                              self->sendFileChunk();
                          });
    }

    void answered() {
        _answer = HttpAnswer();
        std::vector<char>().swap(_chunk);
        _answering = false;
        _server.answerEnds();
        if (_keepAlive) return awaitNextRequest();
        closeGracefully();
    }

    // The answer is out: the client is told the end and given a moment to take it before the close.
    void closeGracefully() {
        enter(Stage::CLOSING, kLingerTime);
        if constexpr (kTls) {
            _stream.async_shutdown(
                [self = this->shared_from_this()](const beast::error_code&) { self->close(); });
        } else {
            beast::error_code ignored;
            socket().shutdown(tcp::socket::shutdown_send, ignored);
            _lingered = 0;
            drain();
        }
    }

    void drain() {
        _buffer.clear();
        socket().async_read_some(_buffer.prepare(4096), [self = this->shared_from_this()](
                                                            const beast::error_code& error, size_t got) {
            self->_lingered += got;
            if (error || self->_lingered >= kLingerBytes) return self->close();
            self->drain();
        });
    }

    void close() {
        beast::error_code ignored;
        _timer.cancel();
        ++_generation;
        socket().shutdown(tcp::socket::shutdown_both, ignored);
        socket().close(ignored);
    }

    ServerContext& _server;
    Stream _stream;
    asio::steady_timer _timer;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    const std::string _remoteAddress;
    Stage _stage = Stage::HEAD;
    uint64_t _generation = 0;
    bool _bodyLate = false;
    bool _answering = false;
    bool _keepAlive = false;
    bool _fileBody = false;
    int _served = 0;
    HttpAnswer _answer;
    std::string _head;
    std::vector<char> _chunk;
    uint64_t _fileSent = 0;
    size_t _lingered = 0;
};

}  // namespace

void serveConnection(ServerContext& server, tcp::socket socket, std::string remoteAddress) {
    beast::error_code ignored;
    // An answer goes out in more than one write; waiting for the client's delayed ACK before the
    // last of them would add 40 ms to every request on a kept-alive connection.
    socket.set_option(tcp::no_delay(true), ignored);
    if (server.tls) {
        std::make_shared<Connection<TlsStream>>(server, TlsStream(std::move(socket), *server.tls),
                                                std::move(remoteAddress))
            ->start();
    } else {
        std::make_shared<Connection<tcp::socket>>(server, std::move(socket), std::move(remoteAddress))
            ->start();
    }
}

}  // namespace service
