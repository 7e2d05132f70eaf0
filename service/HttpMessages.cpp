/*
 * Scans the whole header list, so repeated lines join in arrival order; an absent header gives
 * empty text.
 */
#include "service/HttpMessages.h"

#include <strings.h>

namespace service {

std::string HttpRequest::header(const std::string& name) const {
    std::string joined;
    for (const auto& [field, value] : headers) {
        if (strcasecmp(field.c_str(), name.c_str()) != 0) continue;
        if (!joined.empty()) joined += ", ";
        joined += value;
    }
    return joined;
}

}  // namespace service
