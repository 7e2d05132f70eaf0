/*
 * Builds replies and writes them as JSON; a reply's reason and HTTP status stay out of that text.
 */
#include "service/Envelope.h"

#include <json/writer.h>

namespace service {

// Status 200, API_OK and the empty message come from the defaults of Reply.
Reply success(Json::Value data) {
    Reply reply;
    reply.data = std::move(data);
    return reply;
}

Reply refusal(int httpStatus, ApiStatus status, std::string message, std::string reason) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.status = status;
    reply.message = std::move(message);
    reply.reason = std::move(reason);
    return reply;
}

Reply unknownPath(std::string reason) {
    return refusal(404, ApiStatus::API_REFUSED, "Unknown path.", std::move(reason));
}

std::string envelopeText(const Reply& reply) {
    Json::Value root(Json::objectValue);
    root["status"] = static_cast<int>(reply.status);
    root["message"] = reply.message;
    root["data"] = reply.data;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, root);
}

}  // namespace service
