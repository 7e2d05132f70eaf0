/*
 * Matches the end of a file name against a fixed table and answers with the media type beside it,
 * or a generic binary type when nothing matches.
 */
#include "service/MediaType.h"

#include <strings.h>

namespace service {
namespace {

struct Extension {
    const char* dotted;
    const char* mediaType;
};

constexpr Extension kTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".json", "application/json; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".webmanifest", "application/manifest+json"},
    {".txt", "text/plain; charset=utf-8"},
    {".ttf", "font/ttf"},
    // Asked for by its own name, a precompressed file is a download like any other.
    {".gz", "application/gzip"},
};

bool endsWith(const std::string& name, const char* dotted) {
    const size_t length = std::char_traits<char>::length(dotted);
    // The name must be longer than the extension, so a file called just ".js" gets the fallback
    // type; the same test keeps the subtraction from running below the start of the string.
    return name.size() > length && strcasecmp(name.c_str() + name.size() - length, dotted) == 0;
}

}  // namespace

const char* mediaTypeOf(const std::string& fileName) {
    for (const Extension& extension : kTypes) {
        if (endsWith(fileName, extension.dotted)) return extension.mediaType;
    }
    return "application/octet-stream";
}

}  // namespace service
