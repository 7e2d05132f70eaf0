#pragma once

#include <string>

namespace service {

// Makes a self-signed certificate for 127.0.0.1, ::1 and localhost with a fresh P-256 key when
// neither file is there; the key file is made the owner's alone (0600). With both there nothing
// is done; with only one, nothing is made and `error` names the missing one (a new pair would
// replace the operator's other file). `made` tells whether new files were written; false with
// `error` set on failure, leaving no file of this run behind.
bool ensureSelfSignedCertificate(const std::string& certificatePath, const std::string& keyPath, bool& made,
                                 std::string& error);

}  // namespace service
