#pragma once

#include <map>
#include <optional>
#include <string>

namespace service {

// The decoded keys and values of a request's query. Values are percent-decoded (RFC 3986: "+"
// is a plus sign, not a blank), which is how the game encodes them; checksums are over the
// decoded values.
struct Query {
    std::map<std::string, std::string> values;
    const std::string* find(const std::string& key) const;
};

struct QueryParse {
    std::optional<Query> query;
    std::string error;  // why the query is malformed, naming keys but never values
};

// Malformed: a pair without "=", an empty key, a bad "%" escape, a NUL byte, a key given twice,
// or a value longer than `maxValueBytes`.
QueryParse parseQuery(const std::string& text, size_t maxValueBytes);

// Percent-decoding of one component; nullopt on a bad escape or a NUL byte.
std::optional<std::string> percentDecode(const std::string& text);

}  // namespace service
