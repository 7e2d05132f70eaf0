/*
 * Joins records to JSON text through a temporary Json::Value: the record fills or reads the value,
 * while JsonText and the stream writer handle the text.
 */
#include "game/online/CJsonSerializer.h"

#include <json/writer.h>

#include "game/online/IJsonSerializable.h"
#include "game/online/JsonText.h"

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
    // The reason JsonText gives is dropped here; callers learn just success or failure.
    std::string reason;
    return JsonText::parse(input, root, reason);
}

std::string CJsonSerializer::StyledText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    // writeString adds no line feed at the end, so a null value gives "null" and this newline.
    return Json::writeString(writer, value) + "\n";
}
