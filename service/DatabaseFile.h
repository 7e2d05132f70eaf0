#pragma once

#include <string>

namespace service {

// Readies the path of a SQLite database: a regular file already there is used as it is (its
// mode and owner untouched); a missing one is made here, the owner's alone (0600: push tokens
// and device names are the players' data). A link, a folder, a device or a pipe is refused,
// naming the path, as is a path that cannot be reached. ":memory:" needs no file.
bool readySqliteFile(const std::string& path, std::string& error);

}  // namespace service
