#pragma once

#include <cstdlib>
#include <string>

namespace web {

// Text the page hands over from an EM_JS call (malloc'd UTF-8, or null for none), freed here.
inline std::string takePageString(char* text) {
    if (!text) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace web
