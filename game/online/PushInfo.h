/*
 * Carries a pushed message as four texts, set by the constructor or replaced together by
 * Deserialize. PushMessageLayer displays the body.
 */
#pragma once

#include <string>

#include "game/online/IJsonSerializable.h"

// A message pushed to the device.
class PushInfo : public IJsonSerializable {
public:
    PushInfo() = default;
    PushInfo(const char* messageId, const char* title, const char* body, const char* data);

    void Serialize(Json::Value& /*root*/) override {}
    void Deserialize(Json::Value& root) override;

    // The getters return references into the record: they last as long as it does and change with
    // Deserialize.
    const std::string& getMessageId() const { return _messageId; }
    const std::string& getTitle() const { return _title; }
    const std::string& getBody() const { return _body; }
    const std::string& getData() const { return _data; }

private:
    std::string _messageId;
    std::string _title;
    std::string _body;
    std::string _data;
};
