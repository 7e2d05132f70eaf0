#include "service/Certificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace service {
namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION, X509_EXTENSION_free>>;

constexpr long kValidDays = 3650;

bool addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

CertPtr makeCertificate(EVP_PKEY* key) {
    CertPtr certificate(X509_new());
    if (!certificate) return nullptr;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
    serial[0] &= 0x7F;  // a positive serial number
    std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>> number(BN_bin2bn(serial, sizeof serial, nullptr));
    X509_name_st* name = X509_get_subject_name(certificate.get());
    const bool ok =
        number && X509_set_version(certificate.get(), 2) == 1 &&
        BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate.get())) &&
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600) &&
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidDays * 24 * 3600) &&
        X509_set_pubkey(certificate.get(), key) == 1 &&
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Ovivolley local service"), -1, -1,
                                   0) == 1 &&
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0) == 1 &&
        X509_set_issuer_name(certificate.get(), name) == 1 &&
        // Its own authority: the game trusts exactly this certificate and nothing it could sign
        // matters, since the key never leaves this machine.
        addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") &&
        addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
        addExtension(certificate.get(), NID_ext_key_usage, "serverAuth") &&
        addExtension(certificate.get(), NID_subject_key_identifier, "hash") &&
        addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost") &&
        X509_sign(certificate.get(), key, EVP_sha256()) > 0;
    return ok ? std::move(certificate) : nullptr;
}

// Writes a temporary file of our own in the same folder (mkstemp: new, the owner's alone), then
// links it in under `path` only if nothing is there by then: an operator's file is never replaced.
bool writeNewPem(const std::string& path, mode_t mode, const std::function<bool(FILE*)>& write,
                 std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0 || fchmod(fd, mode) != 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
        }
        return false;
    }
    FILE* file = fdopen(fd, "w");
    if (!file) ::close(fd);
    const bool written = file && write(file) && std::fflush(file) == 0 && fsync(fd) == 0;
    const bool closed = file && std::fclose(file) == 0;
    int published = -1, why = 0;
    if (written && closed) {
        published = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
        why = errno;
        // A file system without that rename: a hard link fails the same way on a file in place.
        if (published != 0 && (why == EINVAL || why == ENOSYS)) {
            published = ::link(temporary.c_str(), path.c_str());
            why = errno;
            ::unlink(temporary.c_str());
        }
    }
    if (published == 0) return true;
    error = why == EEXIST
                ? "'" + path + "' appeared while it was being made; it is left as it is"
                : "cannot write '" + path + "'" + (why ? std::string(": ") + std::strerror(why) : "");
    ::unlink(temporary.c_str());
    return false;
}

// A link counts as there, even a broken one: whatever it is, it is the operator's.
bool isThere(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

}  // namespace

bool ensureSelfSignedCertificate(const std::string& certificatePath, const std::string& keyPath, bool& made,
                                 std::string& error) {
    made = false;
    const bool certificateThere = isThere(certificatePath), keyThere = isThere(keyPath);
    if (certificateThere && keyThere) return true;
    // One of the two alone is a mistyped path or a file lost: a new pair would replace the other.
    if (certificateThere || keyThere) {
        error =
            certificateThere
                ? "the key file '" + keyPath + "' is missing, though the certificate '" + certificatePath +
                      "' is there: give --key the certificate's key, or move the certificate away to "
                      "have a self-signed pair made"
                : "the certificate file '" + certificatePath + "' is missing, though the key '" + keyPath +
                      "' is there: give --cert the key's certificate, or move the key away to have a "
                      "self-signed pair made";
        return false;
    }
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        error = "cannot make a key for the certificate";
        return false;
    }
    CertPtr certificate = makeCertificate(key.get());
    if (!certificate) {
        error = "cannot make the self-signed certificate";
        return false;
    }
    const auto writeKey = [&](FILE* file) {
        return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    };
    if (!writeNewPem(keyPath, 0600, writeKey, error)) return false;
    const auto writeCertificate = [&](FILE* file) { return PEM_write_X509(file, certificate.get()) == 1; };
    if (!writeNewPem(certificatePath, 0644, writeCertificate, error)) {
        ::unlink(keyPath.c_str());  // made just now: a key alone would stop the next start
        return false;
    }
    made = true;
    return true;
}

}  // namespace service
