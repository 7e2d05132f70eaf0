/*
 * Ignores the request and queues an empty answer, so the callback runs outside send.
 */
#include "web/host/PageServiceCalls.h"

#include "engine/director/Director.h"

namespace web {

void PageServiceCalls::send(const desktop::ServiceRequest& /*request*/, Done done) {
    engine::Director::getInstance()->performInMainThread([done = std::move(done)] { done({}); });
}

}  // namespace web
