#pragma once

#include <json/value.h>

#include <string>

class IJsonSerializable;

// Fills records from JSON text and writes them back as styled JSON text.
class CJsonSerializer {
public:
    // False for a null record.
    static bool Serialize(IJsonSerializable* record, std::string& output);
    // False for a null record or a text that does not parse; the record is then untouched.
    static bool Deserialize(IJsonSerializable* record, const std::string& input);

    // The text of a JSON document; false when it does not parse.
    static bool Parse(const std::string& input, Json::Value& root);
    // A value written as styled JSON text.
    static std::string StyledText(const Json::Value& value);
};
