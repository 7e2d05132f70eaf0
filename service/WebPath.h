#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace service {

// The file a URL path names under the web root, as a relative path of plain names joined by
// "/"; a path ending in "/" names that folder's index.html. The path is percent-decoded once;
// nullopt (refused) when it does not start with "/", has a bad escape, a NUL or a backslash,
// or a segment starting with "." (".." and hidden files alike). Empty segments are dropped,
// so the result never starts with "/".
std::optional<std::string> webFilePath(const std::string& urlPath);

// Whether a path below the web root, with its links resolved, passes through a hidden name (one
// starting with "."): a link to a hidden file is refused as the hidden file is.
bool isHiddenPath(const std::filesystem::path& relative);

}  // namespace service
