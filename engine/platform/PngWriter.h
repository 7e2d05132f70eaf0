#pragma once

#include <string>

namespace engine {

class Image;

// Writes the picture as a PNG file; false (and one log line naming the file) when it cannot.
bool savePng(const Image& image, const std::string& path);

}  // namespace engine
