#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Vec2.h"

namespace engine {

struct PlistValue;
using PlistArray = std::vector<PlistValue>;

// Keys in document order; duplicates are refused by the parser.
class PlistDict {
  public:
    const PlistValue* find(std::string_view key) const;
    void add(std::string key, PlistValue value);
    size_t size() const { return _keys.size(); }
    bool empty() const { return _keys.empty(); }
    const std::string& keyAt(size_t index) const { return _keys[index]; }
    const PlistValue& valueAt(size_t index) const;

  private:
    std::vector<std::string> _keys;
    std::vector<PlistValue> _values;
};

// The bytes of a <data> element, already decoded.
struct PlistData {
    std::string bytes;
};

// One value of an XML property list. <date> is kept as its text.
struct PlistValue {
    std::variant<std::string, int64_t, double, bool, PlistArray, PlistDict, PlistData> value;

    const std::string* asString() const { return std::get_if<std::string>(&value); }
    const int64_t* asInteger() const { return std::get_if<int64_t>(&value); }
    const double* asReal() const { return std::get_if<double>(&value); }
    const bool* asBool() const { return std::get_if<bool>(&value); }
    const PlistArray* asArray() const { return std::get_if<PlistArray>(&value); }
    const PlistDict* asDict() const { return std::get_if<PlistDict>(&value); }
    const PlistData* asData() const { return std::get_if<PlistData>(&value); }
    // An integer or a real as a double.
    std::optional<double> asNumber() const;
};

// The value inside <plist>; nullopt with a message in `error` (when given) for malformed XML or
// a structure that is no property list.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string* error);

// The geometry strings of sprite sheets, "{x,y}", "{w,h}" and "{{x,y},{w,h}}", spaces allowed.
// Numbers as written; anything else (or a non-finite number) is nullopt.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

}  // namespace engine
