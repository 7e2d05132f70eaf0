#pragma once

#include <json/value.h>

#include <optional>
#include <string>

namespace service {

// One JSON object read strictly (no comments, no duplicate keys, nothing after it), nested at most
// `depth` deep; nullopt for anything else. The reader throws past its depth: that is caught here.
std::optional<Json::Value> parseJsonObject(const std::string& text, int depth);

}  // namespace service
