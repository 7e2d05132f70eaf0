#include "service/DatabaseName.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace service {
namespace {

const char* const kMask = "***";

bool isSecretKey(const std::string& key) {
    return key == "password" || key == "sslpassword";
}

// The cast keeps bytes above 127 from reaching isspace as negative numbers, which is undefined
// behaviour.
bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

size_t urlSchemeLength(const std::string& text) {
    for (const char* scheme : {"postgresql://", "postgres://"}) {
        if (text.rfind(scheme, 0) == 0) return std::string(scheme).size();
    }
    return 0;
}

// "name:" at the start, as a URL's scheme is written (a path that means it starts with "./").
bool startsWithOtherScheme(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    const size_t end =
        text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-");
    return end != std::string::npos && text[end] == ':';
}

// A path that says it is one: libpq could never read it, as its first key would hold a '/'.
bool isExplicitPath(const std::string& text) {
    return text.rfind("/", 0) == 0 || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0;
}

// Whether libpq reads the text (a URL or key=value pairs) without an error. Its own message is
// never shown: it may quote a piece of the password.
bool libpqReads(const std::string& text) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.c_str(), &message);
    PQfreemem(message);
    if (!options) return false;
    PQconninfoFree(options);
    return true;
}

// Everything from the first secret key's value to the end, for a text whose pairs do not read.
std::string maskedFromFirstSecret(const std::string& text, size_t from) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t key = lower.find("password", from);
    if (key == std::string::npos) return text;
    size_t value = text.find('=', key);
    value = value == std::string::npos ? key + 8 : value + 1;
    return text.substr(0, value) + kMask;
}

struct Pair {
    std::string key;
    size_t valueStart, valueEnd;  // the value as written: its quotes and escapes included
};

// key=value pairs split as libpq splits them: blanks around '=', a value bare or in single
// quotes, a backslash escaping the next character in either. False where libpq would fail.
bool splitPairs(const std::string& text, std::vector<Pair>& pairs) {
    size_t at = 0;
    const size_t size = text.size();
    while (at < size) {
        if (isSpace(text[at])) {
            ++at;
            continue;
        }
        const size_t keyStart = at;
        while (at < size && text[at] != '=' && !isSpace(text[at])) ++at;
        Pair pair{text.substr(keyStart, at - keyStart), 0, 0};
        while (at < size && isSpace(text[at])) ++at;
        if (at >= size || text[at] != '=') return false;
        ++at;
        while (at < size && isSpace(text[at])) ++at;
        pair.valueStart = at;
        if (at < size && text[at] == '\'') {
            for (++at;; ++at) {
                if (at >= size) return false;
                if (text[at] == '\\') {
                    ++at;
                    if (at >= size) return false;
                } else if (text[at] == '\'') {
                    ++at;
                    break;
                }
            }
        } else {
            while (at < size && !isSpace(text[at])) at += text[at] == '\\' && at + 1 < size ? 2 : 1;
        }
        pair.valueEnd = at;
        pairs.push_back(pair);
    }
    return true;
}

std::string maskedPairs(const std::string& text) {
    std::vector<Pair> pairs;
    if (!splitPairs(text, pairs) || !libpqReads(text)) return maskedFromFirstSecret(text, 0);
    std::string shown;
    size_t copied = 0;
    for (const Pair& pair : pairs) {
        if (!isSecretKey(pair.key)) continue;
        shown.append(text, copied, pair.valueStart - copied);
        shown += kMask;
        copied = pair.valueEnd;
    }
    return shown + text.substr(copied);
}

// A URL's user part ends at its first '@' or '/' (as libpq reads it); one '@' at most and none
// after a '/' before the query, so that the password ends where it seems to end.
bool urlIsPlain(const std::string& url, size_t schemeLength) {
    const size_t at = url.find('@', schemeLength);
    if (at == std::string::npos) return true;
    if (url.find('@', at + 1) != std::string::npos) return false;
    const size_t query = url.find('?', schemeLength);
    const size_t slash = url.find('/', schemeLength);
    return at > query || slash > at;
}

// A URL's key as libpq reads it: "pass%77ord" is the password too.
std::string decodedKey(const std::string& key) {
    std::string decoded;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '%' && i + 2 < key.size() && std::isxdigit(static_cast<unsigned char>(key[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(key[i + 2]))) {
            decoded += static_cast<char>(std::stoi(key.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += key[i];
        }
    }
    return decoded;
}

std::string maskedQuery(std::string shown, size_t query, bool plain) {
    for (size_t at = query + 1; at < shown.size();) {
        const size_t end = std::min(shown.find('&', at), shown.size());
        const size_t equals = shown.find('=', at);
        if (equals < end && isSecretKey(decodedKey(shown.substr(at, equals - at)))) {
            if (!plain) return shown.substr(0, equals + 1) + kMask;
            shown.replace(equals + 1, end - equals - 1, kMask);
            at = equals + 1 + std::string(kMask).size() + 1;
        } else {
            at = end + 1;
        }
    }
    return shown;
}

// `postgres` false: a URL of another kind, whose parts are not known either.
std::string maskedUrl(const std::string& url, size_t schemeLength, bool postgres) {
    const bool plain = postgres && urlIsPlain(url, schemeLength) && libpqReads(url);
    std::string shown = url;
    // Unread, the password may run to the last '@'.
    const size_t at = plain ? url.find_first_of("@/", schemeLength) : url.rfind('@');
    if (at != std::string::npos && at >= schemeLength && url[at] == '@') {
        const size_t colon = url.find(':', schemeLength);
        if (colon < at) shown.replace(colon + 1, at - colon - 1, kMask);
    }
    const size_t query = shown.find('?', schemeLength);
    return query == std::string::npos ? shown : maskedQuery(shown, query, plain);
}

DatabaseChoice refused(std::string why) {
    return {DatabaseKind::REFUSED, std::move(why)};
}

}  // namespace

DatabaseChoice chooseDatabase(const std::string& database) {
    if (database.empty()) return refused("an empty name is neither a file nor a database");
    const std::string shown = "'" + maskedDatabaseName(database) + "'";
    if (const size_t scheme = urlSchemeLength(database)) {
        if (!urlIsPlain(database, scheme)) {
            return refused(shown +
                           ": a PostgreSQL URL's password must have its '@' and '/' written "
                           "as %40 and %2F");
        }
        if (!libpqReads(database)) return refused(shown + " is no PostgreSQL URL that libpq can read");
        return {DatabaseKind::POSTGRES, ""};
    }
    if (startsWithOtherScheme(database)) {
        return refused(shown + " is a URL of no kind this service knows: give a postgresql:// URL, " +
                       "or a SQLite file's path (./NAME for a file whose name holds ':')");
    }
    if (database.find('=') != std::string::npos && !isExplicitPath(database)) {
        if (!libpqReads(database)) {
            return refused(shown + " holds '=' but is no PostgreSQL connection string " +
                           "(key=value pairs of libpq's keys, values with blanks in single quotes); " +
                           "a SQLite file whose name holds '=' is written ./NAME or as an absolute path");
        }
        return {DatabaseKind::POSTGRES, ""};
    }
    return {DatabaseKind::SQLITE, ""};
}

bool isPostgresConnectionString(const std::string& database) {
    return chooseDatabase(database).kind == DatabaseKind::POSTGRES;
}

std::string maskedDatabaseName(const std::string& database) {
    if (const size_t scheme = urlSchemeLength(database)) return maskedUrl(database, scheme, true);
    if (const size_t slashes = database.find("://");
        slashes != std::string::npos && startsWithOtherScheme(database) && database.find(':') == slashes)
        return maskedUrl(database, slashes + 3, false);
    if (database.find('=') != std::string::npos && !isExplicitPath(database)) return maskedPairs(database);
    return database;
}

}  // namespace service
