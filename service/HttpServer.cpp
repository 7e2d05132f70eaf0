#include "service/HttpServer.h"

#include <sys/socket.h>

namespace service {
namespace {

// The accept loop's hand-off runs where it is queued: the socket is only passed on.
class InlineTasks : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

}  // namespace

HttpServer::HttpServer(Accepted onAccepted) : _onAccepted(std::move(onAccepted)) {
    new_task_queue = [] { return new InlineTasks(); };
}

bool HttpServer::answer(httplib::Stream& stream, bool lastRequest) {
    bool clientCloses = false;
    bool headRead = false;  // the layer goes on to a request's set-up only once its head is read
    const bool answered = process_request(stream, lastRequest, clientCloses,
                                          [&headRead](httplib::Request&) { headRead = true; });
    // After a head it could not read, the stream stands at an unknown place in the request.
    return answered && headRead && !clientCloses && !lastRequest;
}

bool HttpServer::deepenBacklog(int depth) {
    // Listening again on a listening socket only changes the depth of its queue.
    const socket_t listening = svr_sock_;
    return listening != INVALID_SOCKET && ::listen(listening, depth) == 0;
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    _onAccepted(sock);
    return true;
}

}  // namespace service
