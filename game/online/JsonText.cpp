#include "game/online/JsonText.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace JsonText {
namespace {

// The library's report spans lines ("* Line 1, Column 1\n  Syntax error..."); a log line may not.
std::string oneLine(const std::string& report) {
    // Line breaks and tabs become a space, and a space at the start or after another is dropped:
    // "Column 1\n  Syntax" becomes "Column 1 Syntax".
    std::string line;
    for (const char c : report) {
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

bool parse(std::string_view text, Json::Value& root, std::string& reason) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kMaxDepth;
    // Comments are read past, never kept: a kept one comes back out of the writer, where a
    // "//" comment ended by a lone CR swallows the rest of the document.
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) {
            reason = errors.empty() ? "not JSON" : oneLine(errors);
            return false;
        }
    } catch (const Json::Exception&) {  // the reader's only throw: its stack limit
        reason = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    } catch (const std::exception& thrown) {  // memory
        reason = thrown.what();
        return false;
    }
    root = std::move(parsed);
    return true;
}

}  // namespace JsonText
