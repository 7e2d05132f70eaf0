/*
 * Fills a message's four texts from C strings or from a JSON object, with an empty text for
 * whatever is absent.
 */
#include "game/online/PushInfo.h"

#include "game/online/JsonRead.h"

namespace {

// Building a std::string from a null pointer is undefined, so null becomes "" first.
std::string textOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

PushInfo::PushInfo(const char* messageId, const char* title, const char* body, const char* data)
    : _messageId(textOrEmpty(messageId)), _title(textOrEmpty(title)), _body(textOrEmpty(body)), _data(textOrEmpty(data)) {}

void PushInfo::Deserialize(Json::Value& root) {
    _messageId = JsonRead::asString(root, "messageId");
    _title = JsonRead::asString(root, "title");
    _body = JsonRead::asString(root, "body");
    _data = JsonRead::asString(root, "data");
}
