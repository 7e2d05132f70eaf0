#pragma once

#include <json/value.h>

// A record that reads itself from, and writes itself to, a JSON value.
class IJsonSerializable {
public:
    virtual ~IJsonSerializable() = default;
    virtual void Serialize(Json::Value& root) = 0;
    virtual void Deserialize(Json::Value& root) = 0;
};
