#pragma once

#include <string>

namespace service {

// Makes a self-signed certificate for 127.0.0.1, ::1 and localhost with a fresh P-256 key,
// unless both files are already there. The key file is the
// owner's alone (0600). `made` tells whether new files were written; false with `error` set on
// failure, leaving no half-written file behind.
bool ensureSelfSignedCertificate(const std::string& certificatePath, const std::string& keyPath, bool& made,
                                 std::string& error);

}  // namespace service
