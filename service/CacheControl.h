#pragma once

#include <string>

namespace service {

// Whether a web root's file is named for its content: NAME.HASH.EXT, HASH 16 lower-case hex
// digits (the build's rename step writes the first 16 of the file's SHA-256), optionally with
// a precompressed copy's .gz or .br after it. Such a name never stands for other bytes.
bool isContentHashedName(const std::string& relative);

// The Cache-Control a file of the browser edition is served with. A content-hashed name is kept
// for a year without asking again: a new build names its new bytes anew. Everything else (the
// page, the service worker, the manifest) is revalidated on every visit, so that a new build's
// page, naming its new files, is picked up at once.
const char* cacheControlOf(const std::string& relative);

}  // namespace service
