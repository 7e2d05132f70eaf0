#pragma once

#include <string>

namespace service {

// Whether an Accept-Encoding value lets the answer be gzip: "gzip" (or "x-gzip") with a weight
// above 0, else "*" with a weight above 0. An explicit "gzip;q=0" refuses it whatever "*" says;
// no value, or one that cannot be read, asks for the file as it is.
bool acceptsGzip(const std::string& acceptEncoding);

enum class PackedCoding { NONE, GZIP, BROTLI };
// Which precompressed copy of a file to send, of those there are: the coding the client weighs
// higher (by the same reading of the value as above, "br" for brotli), brotli on a tie; NONE when
// it takes neither.
PackedCoding packedCodingFor(const std::string& acceptEncoding, bool haveBrotli, bool haveGzip);

}  // namespace service
