/*
 * Keeps typed settings in memory as text and saves them as one XML file. The first access goes
 * through ensureLoaded, which settles the path and calls load; parse then fills `_values`, or the
 * file is set aside and the store starts empty. Getters convert the stored text to the type asked
 * for and fall back to the caller's default, whereas setters change just the map. Nothing reaches
 * the disk until flush, which serializes the whole map and replaces the file atomically.
 */
#include "engine/resource/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/resource/Base64.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

using Type = SettingsStore::Type;

// Shared by serialize and parse. With another root name existing files would count as damaged;
// with another entry name their entries would be skipped silently.
constexpr const char* ROOT = "settings";
constexpr const char* ENTRY = "entry";

struct TypeName {
    Type type;
    const char* name;
};
// Used in both directions, by nameOf when saving and typeNamed when loading. These names are part
// of the file format: an entry with an unknown type voids the whole file.
constexpr TypeName TYPE_NAMES[] = {
    {Type::Bool, "bool"},     {Type::Integer, "int"},   {Type::Float, "float"},
    {Type::Double, "double"}, {Type::String, "string"},
};

const char* nameOf(Type type) {
    for (const TypeName& entry : TYPE_NAMES) {
        if (entry.type == type) return entry.name;
    }
    return "string";
}

// A missing type attribute arrives as "", which matches no name and so makes the entry bad.
std::optional<Type> typeNamed(std::string_view name) {
    for (const TypeName& entry : TYPE_NAMES) {
        if (name == entry.name) return entry.type;
    }
    return std::nullopt;
}

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Number value{};
    if (!readNumber(text, value)) return std::nullopt;
    return value;
}

// Takes more than setBoolForKey writes, since the text may come from a value of another type:
// "yes" is true, "0" is false and "2" is true. The words must match exactly, in lower case and
// without spaces.
std::optional<bool> parseBool(std::string_view text) {
    if (text == "true" || text == "yes") return true;
    if (text == "false" || text == "no") return false;
    if (std::optional<double> number = parseNumber<double>(text)) return *number != 0;
    return std::nullopt;
}

// What any stored value means as a number (a bool is 0 or 1).
std::optional<double> numberOf(const SettingsStore::Value& value) {
    // A bool's text is a word that would not parse as a number, so it is mapped first. Other
    // types, strings included, count as numbers if their text parses.
    if (value.type == Type::Bool) return value.text == "true" ? 1.0 : 0.0;
    return parseNumber<double>(value.text);
}

// Integers keep their own parse so that large values do not lose digits through a double.
std::optional<int> integerOf(const SettingsStore::Value& value) {
    if (std::optional<int> exact = parseNumber<int>(value.text)) return exact;
    std::optional<double> number = numberOf(value);
    // NaN must be caught here: std::clamp would pass it through, and converting it to int is
    // undefined.
    if (!number || std::isnan(*number)) return std::nullopt;
    // Clamping keeps the cast in range, as both int limits are exact in a double. A stored 1e12
    // gives 2147483647, and 3.7 is cut to 3.
    const double clamped = std::clamp(*number, static_cast<double>(std::numeric_limits<int>::min()),
                                      static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(clamped);
}

// The check for entries read from a file. A bool must be one of the two words setBoolForKey
// writes, so "yes" or "1" is refused here although parseBool would take it.
bool isValidText(Type type, const std::string& text) {
    switch (type) {
        case Type::Bool:
            return text == "true" || text == "false";
        case Type::Integer:
            return parseNumber<int>(text).has_value();
        case Type::Float:
            return parseNumber<float>(text).has_value();
        case Type::Double:
            return parseNumber<double>(text).has_value();
        case Type::String:
            return true;
    }
    return false;
}

// XML cannot carry a NUL character; such entries are stored in base64.
bool needsBase64(const std::string& key, const std::string& text) {
    return key.find('\0') != std::string::npos || text.find('\0') != std::string::npos;
}

// The map is ordered by key, so equal settings give the same text whatever order they were set in.
std::string serialize(const std::map<std::string, SettingsStore::Value>& values) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child(ROOT);
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(ENTRY);
        // One flag covers the entry, so a NUL in either the key or the text puts both in base64.
        // Passed as C strings they would otherwise be cut at the NUL.
        const bool encoded = needsBase64(key, value.text);
        entry.append_attribute("key") = (encoded ? base64Encode(key) : key).c_str();
        entry.append_attribute("type") = nameOf(value.type);
        if (encoded) entry.append_attribute("encoding") = "base64";
        entry.text().set((encoded ? base64Encode(value.text) : value.text).c_str());
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Any error in the file voids it all: a half-valid file is a damaged one.
std::optional<std::map<std::string, SettingsStore::Value>> parse(const std::string& xml, std::string& error) {
    pugi::xml_document document;
    // Minimal parsing keeps values byte for byte (no end-of-line or whitespace rewriting).
    const unsigned options =
        pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata_single | pugi::parse_declaration;
    const pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!result) {
        error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != ROOT) {
        error = "no <settings> element";
        return std::nullopt;
    }
    std::map<std::string, SettingsStore::Value> values;
    // Visits <entry> children only; other nodes under the root are ignored. A root without entries
    // is valid and gives an empty map.
    for (pugi::xml_node entry = root.child(ENTRY); entry; entry = entry.next_sibling(ENTRY)) {
        std::optional<Type> type = typeNamed(entry.attribute("type").value());
        std::optional<std::string> key = entry.attribute("key").value();
        std::optional<std::string> text = entry.text().get();
        if (std::string_view(entry.attribute("encoding").value()) == "base64") {
            // A failed decode leaves nullopt, which the check below turns into a bad entry.
            key = base64Decode(*key);
            text = base64Decode(*text);
        }
        // A missing key attribute reads as "", just like an empty key, so its presence is tested
        // separately. `type` and `text` are tested before isValidText dereferences them.
        if (!type || !key || !text || !entry.attribute("key") || !isValidText(*type, *text)) {
            error = "bad entry near byte " + std::to_string(entry.offset_debug());
            return std::nullopt;
        }
        // If a key occurs twice, the later entry wins.
        values[*key] = SettingsStore::Value{*type, std::move(*text)};
    }
    return values;
}

}  // namespace

// The empty path is replaced on first access, so the writable directory can still be set after
// this call but must be set before the first get, set or flush.
SettingsStore& SettingsStore::shared() {
    static SettingsStore instance{""};
    return instance;
}

SettingsStore::SettingsStore(std::string filePath) : _filePath(std::move(filePath)) {}

// Unsaved changes are dropped, and the next access loads from the new path.
void SettingsStore::setFilePathForTesting(std::string filePath) {
    _filePath = std::move(filePath);
    _values.clear();
    _loaded = false;
}

void SettingsStore::ensureLoaded() {
    if (_loaded) return;
    // Set before loading, so a damaged file is handled once and not retried on every access. The
    // result of load is not needed: after a failure `_values` is empty and getters give their
    // defaults.
    _loaded = true;
    if (_filePath.empty()) _filePath = FileUtils::shared().getWritablePath() + "settings.xml";
    load();
}

// A missing file counts as success with no values. On failure the map stays empty and the file has
// been passed to setDamaged.
bool SettingsStore::load() {
    _values.clear();
    std::error_code ignored;
    if (!std::filesystem::exists(_filePath, ignored)) return true;  // first run
    const std::uintmax_t size = std::filesystem::file_size(_filePath, ignored);
    // file_size gives -1 when it cannot tell the size; readRegularFile then decides, and applies
    // the same cap itself.
    if (size != static_cast<std::uintmax_t>(-1) && size > kMaxFileBytes) {
        setDamaged(std::to_string(size) + " bytes, more than " + std::to_string(kMaxFileBytes));
        return false;
    }
    std::string whyNot;
    std::optional<std::string> xml = FileUtils::readRegularFile(_filePath, kMaxFileBytes, whyNot);
    if (!xml) {
        // `whyNot` is empty if the file vanished after the exists check.
        setDamaged(whyNot.empty() ? "unreadable" : whyNot);
        return false;
    }
    std::string error;
    auto values = parse(*xml, error);
    if (!values) {
        setDamaged(error);
        return false;
    }
    _values = std::move(*values);
    return true;
}

// Kept aside rather than deleted so that a player's lost settings can still be looked at.
void SettingsStore::setDamaged(const std::string& reason) {
    const std::string aside = _filePath + ".damaged";
    // On POSIX the rename replaces an earlier ".damaged" file, so just the latest one is kept.
    if (std::rename(_filePath.c_str(), aside.c_str()) == 0) {
        log("settings file %s is damaged (%s); moved to %s, using defaults", _filePath.c_str(),
            reason.c_str(), aside.c_str());
    } else {
        log("settings file %s is damaged (%s) and could not be moved aside; using defaults",
            _filePath.c_str(), reason.c_str());
    }
}

// The pointer refers into `_values` and holds until that key is deleted or the map is reloaded.
const SettingsStore::Value* SettingsStore::find(const std::string& key) {
    ensureLoaded();
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

void SettingsStore::set(const std::string& key, Type type, std::string text) {
    // Load first: load clears the map, so a value stored before it would be lost on the next read.
    ensureLoaded();
    _values[key] = Value{type, std::move(text)};
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    return value ? parseBool(value->text).value_or(defaultValue) : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    return value ? integerOf(*value).value_or(defaultValue) : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    if (!value) return defaultValue;
    // Parsing straight to float avoids rounding twice through a double. numberOf then covers
    // bools, whose text is a word.
    if (std::optional<float> exact = parseNumber<float>(value->text)) return *exact;
    std::optional<double> number = numberOf(*value);
    return number ? static_cast<float>(*number) : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* value = find(key);
    return value ? numberOf(*value).value_or(defaultValue) : defaultValue;
}

// Gives the stored text whatever the type, so a bool comes back as "true" or "false".
std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    return value ? value->text : defaultValue;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Type::Bool, value ? "true" : "false");
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Type::Integer, writeNumber(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    set(key, Type::Float, writeNumber(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    set(key, Type::Double, writeNumber(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Type::String, value);
}

// Deleting an absent key does nothing. The file keeps the entry until the next flush.
void SettingsStore::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    _values.erase(key);
}

// True for a stored value of any type, even one whose text a numeric getter cannot convert and
// answers with its default.
bool SettingsStore::hasValueForKey(const std::string& key) {
    return find(key) != nullptr;
}

// The observer, if set, hears of failures as well as successes, after the write attempt has ended.
bool SettingsStore::flush() {
    const bool written = writeFile();
    if (_flushObserver) _flushObserver(written);
    return written;
}

bool SettingsStore::writeFile() {
    ensureLoaded();  // flushing before any read must not wipe the file's values
    const std::string directory = std::filesystem::path(_filePath).parent_path().string();
    // The result is not checked here, because a missing directory makes writeFileAtomically fail
    // and log.
    if (!directory.empty()) FileUtils::shared().createDirectories(directory);
    const std::string xml = serialize(_values);
    // Refusing leaves the previous file untouched and the values in memory, so a flush can succeed
    // once the settings have shrunk.
    if (xml.size() > kMaxFileBytes) {
        // It would read back as damaged and take every other value with it.
        log("settings file %s not written: %zu bytes, more than %zu", _filePath.c_str(), xml.size(),
            kMaxFileBytes);
        return false;
    }
    return FileUtils::shared().writeFileAtomically(_filePath, xml);
}

}  // namespace engine
