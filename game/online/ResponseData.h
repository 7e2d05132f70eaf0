#pragma once

#include <string>

#include "game/online/IJsonSerializable.h"

// The envelope of every web-service answer: a status (0 = success), a message and the data,
// kept as text (a JSON string's characters, or any other value written as JSON text).
class ResponseData : public IJsonSerializable {
public:
    ~ResponseData() override;
    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    bool isSuccess() const { return _status == 0; }
    int getErrorCode() const { return _status; }
    const std::string& getErrorMessage() const { return _message; }
    const std::string& getDisplayErrorMessage() const { return _message; }
    const std::string& getDataContent() const { return _data; }

    bool isNeedForceUpdate() const;
    bool isMaintainance() const;
    std::string getMaintainanceMessage() const;
    std::string getForceUpdateAppLink() const;

private:
    int _status = 0;
    std::string _message;
    std::string _data;
};
