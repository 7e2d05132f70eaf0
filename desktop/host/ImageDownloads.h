#pragma once

#include <string>

namespace desktop {

// Downloads a picture for the game with the engine's HTTP client. Only a completed 200 whose
// body decodes as a picture counts as a success (CompleteDownloadImage, which stores it and
// raises event 6); anything else, a captive portal's HTML page included, is event 7 with the URL.
void downloadImage(const std::string& url);

constexpr const char* kImageDownloadTag = "desktop-image";

}  // namespace desktop
