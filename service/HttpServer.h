#pragma once

#include <httplib.h>

#include <functional>

namespace service {

// The HTTP layer with the connections taken out of its hands: its accept loop gives each socket
// to `onAccepted`, and requests are answered one at a time from whatever stream holds them.
class HttpServer : public httplib::Server {
public:
    using Accepted = std::function<void(int fd)>;
    explicit HttpServer(Accepted onAccepted);

    // Reads and answers the request at the front of `stream`; false when the connection must close.
    bool answer(httplib::Stream& stream, bool lastRequest);
    // Deepens the listen queue after a bind: the layer's own holds only 5 connections.
    bool deepenBacklog(int depth);

private:
    bool process_and_close_socket(socket_t sock) override;

    Accepted _onAccepted;
};

}  // namespace service
