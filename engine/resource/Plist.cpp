/*
 * Parses XML property lists into PlistValue trees, and brace-delimited geometry strings into
 * points, sizes and rectangles. parsePlist loads the XML, checks that <plist> holds one element
 * and passes it to PlistReader, whose readValue picks a reader by element name and recurses
 * through readDict and readArray. The first failure ends the parse: its message is written where
 * it is found, and nullopt passes up through the callers. The geometry functions work apart from
 * this, running a GeometryScanner over the caller's string and reporting failure as a bare
 * nullopt.
 */
#include "engine/resource/Plist.h"

#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "engine/core/NumberText.h"
#include "engine/resource/Base64.h"

namespace engine {
namespace {

// Deeper nesting than any real sheet; keeps hostile input from exhausting the stack.
constexpr int MAX_DEPTH = 128;

// A null `error` means the caller wants no message, so the text is dropped.
void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Blank text returns early because there is no first character to measure from. For "  12 " the
// first is at 2 and the last at 3, so two characters are kept.
std::string_view trimmed(std::string_view text) {
    const char* spaces = " \t\r\n";
    const size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Number number{};
    if (!readNumber(text, number)) return std::nullopt;
    return number;
}

// base64Decode refuses characters outside its alphabet, so line breaks and indentation must go
// from the middle of the text as well as its ends.
std::string withoutWhitespace(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
    }
    return compact;
}

// Indentation kept by parse_ws_pcdata_single when it is an element's only child.
bool isBlankText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata && trimmed(node.value()).empty();
}

class PlistReader {
  public:
    explicit PlistReader(std::string* error) : _error(error) {}

    // The top value has depth 0 and each container passes depth + 1 to its children, so a value at
    // depth 128 is still read and one at 129 fails the whole parse.
    std::optional<PlistValue> readValue(const pugi::xml_node& node, int depth) {
        if (depth > MAX_DEPTH) return fail("values nested too deeply");
        const std::string_view name = node.name();
        if (name == "dict") return readDict(node, depth);
        if (name == "array") return readArray(node, depth);
        if (name == "true" || name == "false") return readBool(node);
        // An empty element gives "". A date ends up as a plain string, so callers cannot tell the
        // two apart afterwards.
        if (name == "string" || name == "date") return PlistValue{std::string(node.text().get())};
        if (name == "integer") return readScalar<int64_t>(node);
        if (name == "real") return readScalar<double>(node);
        if (name == "data") return readData(node);
        return fail("unknown element <" + std::string(name) + ">");
    }

  private:
    std::optional<PlistValue> fail(std::string message) {
        setError(_error, std::move(message));
        return std::nullopt;
    }

    std::optional<PlistValue> readDict(const pugi::xml_node& node, int depth) {
        PlistDict dict;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // A <dict> holding just whitespace has one blank text child; skipping it gives an
            // empty dictionary instead of an error.
            if (isBlankText(child)) continue;
            if (child.type() != pugi::node_element) return fail("text outside a value in <dict>");
            if (std::strcmp(child.name(), "key") != 0) {
                return fail("<key> expected in <dict>, found <" + std::string(child.name()) + ">");
            }
            std::string key = child.text().get();
            // No blank-text check is needed here: the parse options keep whitespace only when it
            // is an only child, so none can stand between a key and its value.
            pugi::xml_node valueNode = child.next_sibling();
            if (!valueNode || valueNode.type() != pugi::node_element)
                return fail("key '" + key + "' has no value");
            // Checked before the value is read, because PlistDict::add does not look for
            // duplicates itself.
            if (dict.find(key)) return fail("duplicate key '" + key + "'");
            std::optional<PlistValue> value = readValue(valueNode, depth + 1);
            if (!value) return std::nullopt;
            dict.add(std::move(key), std::move(*value));
            // Steps onto the value so that the loop's next_sibling lands on the following key.
            // With children key, value, key, `child` goes from the first to the second here and to
            // the third in the loop header.
            child = valueNode;
        }
        return PlistValue{std::move(dict)};
    }

    std::optional<PlistValue> readArray(const pugi::xml_node& node, int depth) {
        PlistArray array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isBlankText(child)) continue;
            if (child.type() != pugi::node_element) return fail("text outside a value in <array>");
            std::optional<PlistValue> value = readValue(child, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return PlistValue{std::move(array)};
    }

    // The element's name carries the value, so any content other than blank text is refused.
    std::optional<PlistValue> readBool(const pugi::xml_node& node) {
        const pugi::xml_node content = node.first_child();
        if (content && !isBlankText(content))
            return fail("<" + std::string(node.name()) + "/> must be empty");
        return PlistValue{std::strcmp(node.name(), "true") == 0};
    }

    // `Number` also selects the variant alternative: int64_t is later found by asInteger, double
    // by asReal.
    template <class Number>
    std::optional<PlistValue> readScalar(const pugi::xml_node& node) {
        std::optional<Number> number = parseNumber<Number>(node.text().get());
        if (!number) return fail("bad <" + std::string(node.name()) + "> '" + node.text().get() + "'");
        return PlistValue{*number};
    }

    std::optional<PlistValue> readData(const pugi::xml_node& node) {
        // Writers wrap long data in lines.
        std::optional<std::string> bytes = base64Decode(withoutWhitespace(node.text().get()));
        if (!bytes) return fail("bad base64 in <data>");
        return PlistValue{PlistData{std::move(*bytes)}};
    }

    // Borrowed from the caller of parsePlist, and may be null.
    std::string* _error;
};

// A cursor over the "{a,b}" geometry strings.
class GeometryScanner {
  public:
    explicit GeometryScanner(std::string_view text) : _text(text) {}

    // On a mismatch the spaces are already skipped, but the unexpected character is left unread.
    bool expect(char c) {
        skipSpaces();
        if (_at >= _text.size() || _text[_at] != c) return false;
        ++_at;
        return true;
    }
    std::optional<float> number() {
        skipSpaces();
        const char* begin = _text.data() + _at;
        const char* end = _text.data() + _text.size();
        if (begin != end && *begin == '+') ++begin;
        float value = 0;
        size_t used = 0;
        if (!readNumberPrefix(std::string_view(begin, static_cast<size_t>(end - begin)), value, used) ||
            !std::isfinite(value))
            return std::nullopt;
        // `used` counts from `begin`, which may lie past a '+'. In "{+12,3}" the cursor starts at
        // 1, `begin` moves to 2 and two characters are used, so the cursor ends at 4, on the
        // comma.
        _at = static_cast<size_t>(begin - _text.data()) + used;
        return value;
    }
    std::optional<std::pair<float, float>> pair() {
        if (!expect('{')) return std::nullopt;
        std::optional<float> first = number();
        if (!first || !expect(',')) return std::nullopt;
        std::optional<float> second = number();
        if (!second || !expect('}')) return std::nullopt;
        return std::pair{*first, *second};
    }
    // Callers check this last so that text after the closing brace is refused, while trailing
    // spaces are allowed.
    bool atEnd() {
        skipSpaces();
        return _at == _text.size();
    }

  private:
    void skipSpaces() {
        while (_at < _text.size() && (_text[_at] == ' ' || _text[_at] == '\t')) ++_at;
    }

    std::string_view _text;
    size_t _at = 0;
};

}  // namespace

// A linear search. The pointer refers into `_values`, so a later add may invalidate it.
const PlistValue* PlistDict::find(std::string_view key) const {
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (_keys[i] == key) return &_values[i];
    }
    return nullptr;
}

// The two vectors grow together; a key and its value share an index.
void PlistDict::add(std::string key, PlistValue value) {
    _keys.push_back(std::move(key));
    _values.push_back(std::move(value));
}

// The index is not checked. The body is here because PlistValue is still incomplete where the
// header defines PlistDict.
const PlistValue& PlistDict::valueAt(size_t index) const {
    return _values[index];
}

// Integers beyond 2^53 in magnitude may be rounded. A bool or a numeric string is not converted
// and gives nullopt.
std::optional<double> PlistValue::asNumber() const {
    if (const int64_t* integer = asInteger()) return static_cast<double>(*integer);
    if (const double* real = asReal()) return *real;
    return std::nullopt;
}

std::optional<PlistValue> parsePlist(std::string_view xml, std::string* error) {
    pugi::xml_document document;
    // Keep a whitespace-only <string> as written.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // pugixml parses its own copy of `xml`, and the reader copies strings out of it, so the result
    // outlives both `document` and the input.
    const pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!result) {
        setError(error, "XML error at byte " + std::to_string(result.offset) + ": " + result.description());
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        setError(error, "root element is <" + std::string(root.name()) + ">, not <plist>");
        return std::nullopt;
    }
    const pugi::xml_node top = root.first_child();
    // Whitespace around the value was dropped by the parser, so a sibling here is real extra
    // content. An empty or blank <plist> fails the first two tests.
    if (!top || top.type() != pugi::node_element || top.next_sibling()) {
        setError(error, "<plist> must hold exactly one value");
        return std::nullopt;
    }
    return PlistReader(error).readValue(top, 0);
}

std::optional<Vec2> parsePlistPoint(std::string_view text) {
    GeometryScanner scanner(text);
    auto pair = scanner.pair();
    if (!pair || !scanner.atEnd()) return std::nullopt;
    return Vec2{pair->first, pair->second};
}

// Same syntax as a point, with x as the width and y as the height; their signs are not checked.
std::optional<Size> parsePlistSize(std::string_view text) {
    std::optional<Vec2> point = parsePlistPoint(text);
    if (!point) return std::nullopt;
    return Size{point->x, point->y};
}

// Reads outer brace, origin, comma, size, outer brace: "{{1,2},{3,4}}" gives origin 1,2 and size
// 3,4. The cursor is not rewound on failure, so every mismatch ends the parse.
std::optional<Rect> parsePlistRect(std::string_view text) {
    GeometryScanner scanner(text);
    if (!scanner.expect('{')) return std::nullopt;
    auto origin = scanner.pair();
    if (!origin || !scanner.expect(',')) return std::nullopt;
    auto size = scanner.pair();
    if (!size || !scanner.expect('}') || !scanner.atEnd()) return std::nullopt;
    return Rect{origin->first, origin->second, size->first, size->second};
}

}  // namespace engine
