#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace service {

using TlsContext = std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)>;

// The server side of TLS with this certificate and key; null when either cannot be loaded or
// they do not match.
TlsContext loadServerTls(const std::string& certificateFile, const std::string& keyFile);

}  // namespace service
