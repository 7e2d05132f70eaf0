#pragma once

#include <string>

namespace service {

// Makes `path` a folder, its missing parents with the usual mode. A folder made here is the
// owner's alone (0700, by its creation: nothing is changed afterwards); one already there,
// through a link or not, is left exactly as it is, as are its parents: it may be shared, and
// it is not ours. False with `error` set when it is no folder or cannot be made. (The desktop
// host has its own, as the browser edition builds it without the service.)
bool makeFolder(const std::string& path, std::string& error);

}  // namespace service
