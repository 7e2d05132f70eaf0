/*
 * Turns the text of a JSON settings file into optional values and a list of warnings.
 * loadProgramSettings reads the file and hands its text to parseProgramSettings, which looks up a
 * reader for each top-level field and lets it fill its part of one shared ProgramSettings. A
 * reader that dislikes its value adds a warning and leaves the setting unset, so a bad field costs
 * only itself. Warnings gathers the lines of one file, and they are moved into the result once
 * reading is over.
 */
#include "desktop/driver/ProgramSettings.h"

#include <json/value.h>

#include <algorithm>
#include <functional>

#include "desktop/driver/Options.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/resource/FileUtils.h"
#include "game/online/JsonText.h"

namespace driver {
namespace {

// A few lines of settings; anything larger is not such a file.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Collects the warnings of one file, each headed by the file's name.
class Warnings {
public:
    explicit Warnings(std::string fileName) : _fileName(std::move(fileName)) {}
    void add(const std::string& field, const std::string& why) {
        // Gives, for example, "fullscreen" wants true or false; ignored. Callers of addForFile
        // write the "; ignored" themselves.
        addForFile("\"" + field + "\" " + why + "; ignored");
    }
    void addForFile(const std::string& why) {
        // A field name or value from the file may hold control bytes; a warning stays one plain line.
        _lines.push_back(engine::printable("ovivolley: " + _fileName + ": " + why));
    }
    // Empties the collector into the result, so it is the last call made on it.
    std::vector<std::string> take() { return std::move(_lines); }

private:
    std::string _fileName;
    std::vector<std::string> _lines;
};

// Once a first non-blank is found a last one must exist too, so the length cannot wrap: "  A b "
// has them at 2 and 4, which gives 3 characters, "A b".
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void readScreen(const Json::Value& value, ProgramSettings& settings, Warnings& warnings) {
    // The type is tested first because asString() would turn a number into text and throws on an
    // array or object.
    if (!value.isString()) return warnings.add("screen", "wants a text such as \"768x1024\"");
    // The command line's own rule, so that the file and --screen accept the same sizes.
    const ParseResult parsed = parseOptions(std::vector<std::string>{"--screen", value.asString()});
    if (!parsed.ok()) {
        // Warnings::add already names the field, so the text before "wants" would name it twice.
        // An error without that word is quoted whole.
        const size_t why = parsed.error.find("wants");  // past the option's name
        return warnings.add("screen", why == std::string::npos ? parsed.error : parsed.error.substr(why));
    }
    settings.screenWidth = parsed.options.screenWidth;
    settings.screenHeight = parsed.options.screenHeight;
}

void readFullscreen(const Json::Value& value, ProgramSettings& settings, Warnings& warnings) {
    if (!value.isBool()) return warnings.add("fullscreen", "wants true or false");
    settings.fullscreen = value.asBool();
}

void readLogLevel(const Json::Value& value, ProgramSettings& settings, Warnings& warnings) {
    // The name itself is stored, not the parsed level; parsing here only proves that it is a known
    // one.
    if (!value.isString() || !engine::parseLogLevel(value.asString()))
        return warnings.add("logLevel", "wants \"error\", \"warn\", \"info\" or \"debug\"");
    settings.logLevel = value.asString();
}

// One bad name refuses the whole list, so an action is never bound to half of what was written. An
// empty array is not a failure: it gives an empty list, which readKeys stores as the action's
// binding.
std::optional<std::vector<std::string>> keyNames(const Json::Value& list) {
    if (!list.isArray()) return std::nullopt;
    std::vector<std::string> names;
    for (const Json::Value& name : list) {
        if (!name.isString() || trimmed(name.asString()).empty()) return std::nullopt;
        names.push_back(trimmed(name.asString()));
    }
    return names;
}

void readKeys(const Json::Value& value, ProgramSettings& settings, Warnings& warnings) {
    if (!value.isObject()) return warnings.add("keys", "wants an object of actions and key names");
    const std::vector<std::string>& actions = keyActions();
    for (const std::string& action : value.getMemberNames()) {
        const std::string field = "keys." + action;
        // An unknown action or a bad list skips just that entry; the other actions are still read.
        // The warning spells out the names from keyActions(), so a new action has to be added to
        // both.
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
            warnings.add(field, "is no action (back, aimLeft, aimRight, fire, fullscreen)");
            continue;
        }
        std::optional<std::vector<std::string>> names = keyNames(value[action]);
        if (!names) {
            warnings.add(field, "wants a list of key names such as [\"Space\", \"Return\"]");
            continue;
        }
        settings.keyBindings[action] = std::move(*names);
    }
}

using FieldReader = std::function<void(const Json::Value&, ProgramSettings&, Warnings&)>;

// A new setting needs a row here and its name in the "is no setting" warning of
// parseProgramSettings.
const std::map<std::string, FieldReader>& fieldReaders() {
    static const std::map<std::string, FieldReader> readers = {
        {"screen", readScreen},
        {"fullscreen", readFullscreen},
        {"logLevel", readLogLevel},
        {"keys", readKeys},
    };
    return readers;
}

}  // namespace

const std::vector<std::string>& keyActions() {
    static const std::vector<std::string> actions = {"back", "aimLeft", "aimRight", "fire", "fullscreen"};
    return actions;
}

ProgramSettingsResult parseProgramSettings(const std::string& text, const std::string& fileName) {
    ProgramSettingsResult result;
    Warnings warnings(fileName);
    Json::Value root;
    std::string reason;
    if (!JsonText::parse(text, root, reason)) {
        warnings.addForFile("does not parse (" + reason + "); ignored");
    } else if (!root.isObject()) {
        warnings.addForFile("is not a JSON object; ignored");
    } else {
        for (const std::string& field : root.getMemberNames()) {
            const auto reader = fieldReaders().find(field);
            if (reader == fieldReaders().end()) {
                warnings.add(field, "is no setting (screen, fullscreen, logLevel, keys)");
                continue;
            }
            reader->second(root[field], result.settings, warnings);
        }
    }
    result.warnings = warnings.take();
    return result;
}

ProgramSettingsResult loadProgramSettings(const std::string& path) {
    std::string whyNot;
    const std::optional<std::string> text = engine::FileUtils::readRegularFile(path, kMaxFileBytes, whyNot);
    if (text) return parseProgramSettings(*text, path);
    ProgramSettingsResult result;
    Warnings warnings(path);
    // No text and an empty reason means defaults without a warning; a reason becomes the single
    // warning.
    if (!whyNot.empty()) warnings.addForFile("cannot be read (" + whyNot + "); ignored");
    result.warnings = warnings.take();
    return result;
}

}  // namespace driver
