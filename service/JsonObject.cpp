/*
 * Sets up a strict jsoncpp reader and turns a syntax error, a root that is no object and the
 * reader's exception alike into nullopt, dropping the error text.
 */
#include "service/JsonObject.h"

#include <json/json.h>

#include <memory>

namespace service {

std::optional<Json::Value> parseJsonObject(const std::string& text, int depth) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = false;
    builder["strictRoot"] = true;
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    builder["stackLimit"] = depth;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // strictRoot lets an array through as well as an object, hence the isObject test.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
            return std::nullopt;
    } catch (const Json::Exception&) {  // the reader's only throw: its depth
        return std::nullopt;
    }
    return root;
}

}  // namespace service
