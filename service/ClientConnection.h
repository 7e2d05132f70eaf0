#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <string>

#include "service/ServerContext.h"

namespace service {

// Serves one accepted connection, already counted in, until it closes: over TLS when the server
// has it, else plain. Each stage has its own deadline: the handshake and the head together
// `headTime` from accept (or from the first byte of a kept-alive connection's next request),
// the wait for that byte `idleTime`, the body `bodyTime`, and each write of the answer
// `writeStallTime`. The head and body are read by the engine within their caps and checked by
// it (a bare LF, a doubtful Content-Length, Transfer-Encoding beside it, a method it does not
// know): a request it refuses is answered and the connection closed, so that nothing after it
// can be read as another request.
void serveConnection(ServerContext& server, boost::asio::ip::tcp::socket socket, std::string remoteAddress);

}  // namespace service
