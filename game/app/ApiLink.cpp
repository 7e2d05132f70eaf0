/*
 * Builds request links in three layers: base URL and path are joined as they stand, the pairs
 * become a query string, and each key and value is encoded byte by byte.
 */
#include "game/app/GameUtils.h"

namespace GameUtils {

std::string getApiLink(const std::string& path, const std::map<std::string, std::string>* params) {
    std::string link = getApiBaseUrl() + path;
    if (params && !params->empty()) link += to_query_params(*params);
    return link;
}

std::string to_query_params(const std::map<std::string, std::string>& params) {
    std::string query;
    for (const auto& [key, value] : params) {
        // Empty only before the first pair, so a=1 and b=2 give "?a=1&b=2".
        query += query.empty() ? "?" : "&";
        query += percentEncode(key) + "=" + percentEncode(value);
    }
    return query;
}

std::string percentEncode(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes above 0x7F would be negative and so would the table index
        // below.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // High half first: a blank, 0x20, becomes "%20".
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace GameUtils
