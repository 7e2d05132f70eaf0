#pragma once

#include <json/value.h>

#include <string>
#include <string_view>

// Parses outside text (a file on the player's disk, a server's answer) as one JSON document. The
// library returns false for most bad texts but throws for some (nesting past its stack limit);
// here every failure is a false with the reason, so a reader has a single damaged-text path.
namespace JsonText {

// Deeper documents are refused: none of ours nests more than a few levels, and the parser
// recurses once per level.
inline constexpr int kMaxDepth = 256;

// On failure `root` is untouched and `reason` says why.
bool parse(std::string_view text, Json::Value& root, std::string& reason);

}  // namespace JsonText
