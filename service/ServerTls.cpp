/*
 * Builds an OpenSSL server context from a PEM certificate chain and key, with TLS 1.2 as the
 * lowest version, and returns it as an owning pointer.
 */
#include "service/ServerTls.h"

namespace service {

TlsContext loadServerTls(const std::string& certificateFile, const std::string& keyFile) {
    TlsContext context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (!context) return context;
    SSL_CTX* tls = context.get();
    SSL_CTX_set_options(tls, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION);
    // Writes on a non-blocking socket resume where they stopped.
    SSL_CTX_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // The key check comes last because it compares the two items loaded before it. On failure
    // `context` frees itself on return.
    if (SSL_CTX_use_certificate_chain_file(tls, certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(tls) != 1)
        return TlsContext(nullptr, SSL_CTX_free);
    return context;
}

}  // namespace service
