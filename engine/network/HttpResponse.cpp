/*
 * Creates autoreleased responses, each tied from the start to the request it answers.
 */
#include "engine/network/HttpResponse.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return createAutoreleased<HttpResponse>(request);
}

}  // namespace engine
