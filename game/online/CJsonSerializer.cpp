#include "game/online/CJsonSerializer.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

#include "game/online/IJsonSerializable.h"

bool CJsonSerializer::Serialize(IJsonSerializable* record, std::string& output) {
    if (!record) return false;
    Json::Value root;
    record->Serialize(root);
    output = StyledText(root);
    return true;
}

bool CJsonSerializer::Deserialize(IJsonSerializable* record, const std::string& input) {
    if (!record) return false;
    Json::Value root;
    if (!Parse(input, root)) return false;
    record->Deserialize(root);
    return true;
}

bool CJsonSerializer::Parse(const std::string& input, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["stackLimit"] = 256;  // a deeply nested text is refused rather than overflowing the stack
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    try {
        if (!reader->parse(input.data(), input.data() + input.size(), &parsed, &errors)) return false;
    } catch (const Json::Exception&) {  // the reader throws past its stack limit
        return false;
    }
    root = std::move(parsed);
    return true;
}

std::string CJsonSerializer::StyledText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    return Json::writeString(writer, value) + "\n";
}
