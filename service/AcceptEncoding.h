#pragma once

#include <string>

namespace service {

// Whether an Accept-Encoding value lets the answer be gzip: "gzip" (or "x-gzip") with a weight
// above 0, else "*" with a weight above 0. An explicit "gzip;q=0" refuses it whatever "*" says;
// no value, or one that cannot be read, asks for the file as it is.
bool acceptsGzip(const std::string& acceptEncoding);

}  // namespace service
