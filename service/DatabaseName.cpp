/*
 * Sorts a database text into URL, key=value pairs or file path, and hides the password in the
 * first two. Both public functions rest on the same tests, so a text is masked under the reading
 * that decides its kind. Masking edits a copy by position and keeps the rest as written.
 */
#include "service/DatabaseName.h"

#include <cctype>
#include <vector>

namespace service {
namespace {

const char* const kMask = "***";

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Gives 13 or 11 for the two schemes and 0 for neither, so the result serves both as a test and as
// the offset where the user part starts.
size_t urlSchemeLength(const std::string& text) {
    for (const char* scheme : {"postgresql://", "postgres://"}) {
        if (startsWith(text, scheme)) return std::string(scheme).size();
    }
    return 0;
}

// The cast keeps bytes above 127 from reaching isspace as negative numbers, which is undefined
// behaviour.
bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The first key of a key=value text, "" when it does not start as one.
std::string firstKey(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
    const std::string key = text.substr(start, at - start);
    while (at < text.size() && isSpace(text[at])) ++at;
    // An '=' must follow, after spaces or not: "host = db" gives "host", while "service.db" stops
    // at the dot, gives "" and so counts as a file path.
    return at < text.size() && text[at] == '=' ? key : std::string();
}

// A URL's user part (as libpq reads it: up to the first '@' before any '/') and its
// password=… parameters.
std::string maskedUrl(const std::string& url, size_t schemeLength) {
    std::string shown = url;
    const size_t authorityEnd = shown.find_first_of("@/?", schemeLength);
    if (authorityEnd != std::string::npos && shown[authorityEnd] == '@') {
        const size_t colon = shown.find(':', schemeLength);
        if (colon < authorityEnd) shown.replace(colon + 1, authorityEnd - colon - 1, kMask);
    }
    const size_t query = shown.find('?');
    if (query == std::string::npos) return shown;
    for (size_t at = query + 1; at < shown.size();) {
        const size_t end = std::min(shown.find('&', at), shown.size());
        if (shown.compare(at, 9, "password=") == 0 && at + 9 <= end) {
            shown.replace(at + 9, end - at - 9, kMask);
            // Steps over the key, the mask and the '&'; the replacement may have changed the
            // length, so the old end no longer holds.
            at += 9 + std::string(kMask).size() + 1;
        } else {
            at = end + 1;
        }
    }
    return shown;
}

// key=value pairs, values bare or single-quoted with backslash escapes, as libpq reads them.
std::string maskedPairs(const std::string& text) {
    std::string shown;
    size_t at = 0;
    while (at < text.size()) {
        const size_t keyStart = at;
        while (at < text.size() && isSpace(text[at])) ++at;
        const size_t nameStart = at;
        while (at < text.size() && text[at] != '=' && !isSpace(text[at])) ++at;
        const std::string key = text.substr(nameStart, at - nameStart);
        while (at < text.size() && (isSpace(text[at]) || text[at] == '=')) ++at;
        shown += text.substr(keyStart, at - keyStart);
        const size_t valueStart = at;
        if (at < text.size() && text[at] == '\'') {
            for (++at; at < text.size() && text[at] != '\''; ++at) {
                if (text[at] == '\\') ++at;
            }
            if (at < text.size()) ++at;
        } else {
            while (at < text.size() && !isSpace(text[at])) ++at;
        }
        // A backslash ending an unclosed quote leaves `at` one past the size; this brings it back
        // to the end.
        at = std::min(at, text.size());
        shown += key == "password" ? std::string(kMask) : text.substr(valueStart, at - valueStart);
    }
    return shown;
}

}  // namespace

bool isPostgresConnectionString(const std::string& database) {
    if (urlSchemeLength(database) > 0) return true;
    static const std::vector<std::string> keys = {"host", "hostaddr", "port", "dbname", "user", "service"};
    const std::string key = firstKey(database);
    for (const std::string& known : keys) {
        if (key == known) return true;
    }
    return false;
}

std::string maskedDatabaseName(const std::string& database) {
    if (const size_t scheme = urlSchemeLength(database)) return maskedUrl(database, scheme);
    if (isPostgresConnectionString(database)) return maskedPairs(database);
    return database;
}

}  // namespace service
