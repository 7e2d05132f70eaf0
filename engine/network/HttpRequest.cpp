/*
 * Creates requests as autoreleased objects, so a caller that keeps one must retain it.
 */
#include "engine/network/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

}  // namespace engine
