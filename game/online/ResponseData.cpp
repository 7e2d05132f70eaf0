/*
 * Reads a service answer and keeps its data as text, whatever its JSON type was. The maintenance
 * and download queries parse that text again on each call; if it is empty or does not parse, they
 * give false, the default message or an empty link.
 */
#include "game/online/ResponseData.h"

#include "engine/core/Log.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/JsonRead.h"

namespace {

const char* const kDefaultMaintenanceMessage = "Hệ thống đang bảo trì. Xin bạn vui lòng hãy quay lại sau ít phút.";

}  // namespace

ResponseData::~ResponseData() { engine::logAt(engine::LogLevel::DEBUG, "ResponseData::~ResponseData"); }

void ResponseData::Serialize(Json::Value& root) {
    root["error"] = _status;
    root["message"] = _message;
    root["data"] = _data;
}

void ResponseData::Deserialize(Json::Value& root) {
    _status = JsonRead::asInt(root, "status");
    _message = JsonRead::asString(root, "message");
    const Json::Value data = root.isObject() ? root.get("data", Json::Value::nullSingleton()) : Json::Value::nullSingleton();
    // A string is kept without its quotes, so JSON sent inside a string can be parsed later.
    // Missing data becomes the text "null", which parses but has no members.
    _data = data.isString() ? data.asString() : CJsonSerializer::StyledText(data);
}

bool ResponseData::isNeedForceUpdate() const { return !_message.empty() && _message == "game_out_date"; }

bool ResponseData::isMaintainance() const {
    Json::Value root;
    if (_data.empty() || !CJsonSerializer::Parse(_data, root)) return false;
    return JsonRead::asBool(root, "isMaintain");
}

std::string ResponseData::getMaintainanceMessage() const {
    Json::Value root;
    std::string message;
    // This is the message inside the data, not the envelope's own.
    if (!_data.empty() && CJsonSerializer::Parse(_data, root)) message = JsonRead::asString(root, "message");
    return message.empty() ? kDefaultMaintenanceMessage : message;
}

std::string ResponseData::getForceUpdateAppLink() const {
    Json::Value root;
    if (_data.empty() || !CJsonSerializer::Parse(_data, root)) return "";
    return JsonRead::asString(root, "download");
}
