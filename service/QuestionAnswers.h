#pragma once

#include <string>
#include <vector>

namespace service {

// The answers of a stored question, kept as a JSON list of texts in either database.
std::vector<std::string> parseAnswers(const std::string& json);

}  // namespace service
