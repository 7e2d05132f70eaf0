/*
 * Splits a raw query at "&" and at the first "=" of each pair, decodes both halves and collects
 * them in a map. A malformed pair ends the parse at once, so a QueryParse holds either the whole
 * query or a reason, not both. Splitting comes before decoding, which lets an escaped "&" or "="
 * stand inside a value.
 */
#include "service/QueryString.h"

#include "service/ShownText.h"

namespace service {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Keys come from the caller: a reason names at most a short, printable prefix of one.
std::string shown(const std::string& key) {
    return shownText(key, 32);
}

QueryParse malformed(std::string why) {
    QueryParse result;
    result.error = std::move(why);
    return result;
}

}  // namespace

const std::string* Query::find(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

std::optional<std::string> percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, the plus sign.
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Tested after decoding, so "%00" and a raw NUL are refused alike.
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

QueryParse parseQuery(const std::string& text, size_t maxValueBytes) {
    Query query;
    size_t start = 0;
    // An empty text skips the loop and gives a query without keys. "<=" keeps a trailing "&" from
    // passing: "a=1&" leaves start at 4, the size, and the empty pair found there has no "=".
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) return malformed("a query pair without '='");
        const auto key = percentDecode(pair.substr(0, equals));
        const auto value = percentDecode(pair.substr(equals + 1));
        if (!key || key->empty()) return malformed("a query key that is empty or badly escaped");
        if (!value) return malformed("the value of '" + shown(*key) + "' is badly escaped");
        if (value->size() > maxValueBytes) return malformed("the value of '" + shown(*key) + "' is too long");
        // Keys are compared decoded, so "a=1&%61=2" gives the key "a" twice.
        if (!query.values.emplace(*key, *value).second)
            return malformed("the key '" + shown(*key) + "' is given twice");
        start = end + 1;
    }
    QueryParse result;
    result.query = std::move(query);
    return result;
}

}  // namespace service
