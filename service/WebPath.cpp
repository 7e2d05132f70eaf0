/*
 * Maps URL paths to relative file paths and spots hidden names in them. Decoding comes before
 * splitting, so an escaped slash or dot is treated like a plain one.
 */
#include "service/WebPath.h"

#include "service/QueryString.h"

namespace service {

std::optional<std::string> webFilePath(const std::string& urlPath) {
    if (urlPath.empty() || urlPath[0] != '/') return std::nullopt;
    std::optional<std::string> decoded = percentDecode(urlPath);  // refuses a NUL too
    if (!decoded || decoded->find('\\') != std::string::npos) return std::nullopt;
    // Cannot be empty here, as the leading slash survives decoding. "/a//b/" ends as
    // "a/b/index.html".
    if (decoded->back() == '/') *decoded += "index.html";
    std::string relative;
    size_t start = 0;
    while (start < decoded->size()) {
        size_t end = decoded->find('/', start);
        if (end == std::string::npos) end = decoded->size();
        if (end > start) {
            // Tests each segment's first character, which covers "." and ".." too.
            if ((*decoded)[start] == '.') return std::nullopt;
            if (!relative.empty()) relative += '/';
            relative.append(*decoded, start, end - start);
        }
        start = end + 1;
    }
    return relative;
}

bool isHiddenPath(const std::filesystem::path& relative) {
    for (const std::filesystem::path& name : relative) {
        if (!name.empty() && name.native()[0] == '.') return true;
    }
    return false;
}

}  // namespace service
