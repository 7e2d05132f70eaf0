#include "service/QuestionAnswers.h"

#include <json/json.h>

#include <exception>
#include <sstream>

namespace service {

// A database edited by hand may hold anything here: a text that is not a list of strings (or
// nests so deep that the reader throws) gives no answers rather than an exception.
std::vector<std::string> parseAnswers(const std::string& json) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 64;
    std::string errors;
    std::vector<std::string> answers;
    std::istringstream stream(json);
    try {
        if (!Json::parseFromStream(builder, stream, &root, &errors) || !root.isArray()) return answers;
    } catch (const std::exception&) {
        return answers;
    }
    for (const Json::Value& answer : root) {
        if (answer.isConvertibleTo(Json::stringValue)) answers.push_back(answer.asString());
    }
    return answers;
}

}  // namespace service
