#pragma once
// Encodes mono samples of the synthesiser to MP3 bytes.

#include "Synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Constant bit rate without an info tag, so the same samples always give the same bytes.
bool encodeMp3(const Samples& samples, std::vector<std::uint8_t>& out, std::string* error);

}  // namespace assetgen
