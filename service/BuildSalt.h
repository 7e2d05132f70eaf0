#pragma once

namespace service {

// The checksum salt the game was built with (the OVIVOLLEY_CHECKSUM_SALT setting). A secret:
// it never goes into a log line or an answer.
const char* buildChecksumSalt();

}  // namespace service
