#pragma once

#include <json/value.h>

#include <string>

namespace service {

// The answer statuses the game routes on: 0 success, 1 a message and back to the menu, 2 a
// message only.
enum class ApiStatus { API_OK = 0, API_REFUSED = 1, API_NOTICE = 2 };

// One answer: the HTTP status and the JSON envelope {"status","message","data"}.
struct Reply {
    int httpStatus = 200;
    ApiStatus status = ApiStatus::API_OK;
    std::string message;
    Json::Value data = "";  // a success carries an object; an error the empty text
    std::string reason;     // for the access log only: why a request was refused
};

Reply success(Json::Value data);
Reply refusal(int httpStatus, ApiStatus status, std::string message, std::string reason);
// The 404 of a path the service does not answer; a file it will not serve reads the same.
Reply unknownPath(std::string reason);

// The envelope as compact JSON text.
std::string envelopeText(const Reply& reply);

}  // namespace service
