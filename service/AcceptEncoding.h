#pragma once

#include <string>

namespace service {

enum class PackedCoding { NONE, GZIP, BROTLI };
// Which precompressed copy of a file to send, of those there are, by the Accept-Encoding value: a
// coding ("br"; "gzip" or "x-gzip") weighs what its own element says, else what "*" says, else 0;
// an explicit "q=0" refuses it whatever "*" says. The heavier coding above 0 wins, brotli on a
// tie; NONE (the file as it is) when neither is taken, or the value cannot be read.
PackedCoding packedCodingFor(const std::string& acceptEncoding, bool haveBrotli, bool haveGzip);

}  // namespace service
