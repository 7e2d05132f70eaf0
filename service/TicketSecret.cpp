/*
 * Loads the signing secret from a file, making that file first when it is absent and creation is
 * allowed. Looking, creating and reading are separate steps, so instances starting together can
 * overlap: one wins the create and the others read what it wrote. The repeated read covers the
 * moment when that file exists but is not yet full.
 */
#include "service/TicketSecret.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace service {
namespace {

constexpr size_t kMinSecretBytes = 32;
constexpr size_t kMaxFileBytes = 4096;

bool writeNewSecret(const std::string& path, std::string& error) {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        error = "no randomness for a new ticket secret";
        return false;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    text += '\n';
    // O_EXCL makes the existence test and the creation one step, so two instances cannot both
    // write.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;  // another instance made it first: that one is read
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    // A partly written file left behind would make the next start skip creation and read a cut
    // secret.
    if (!written || !closed) {
        ::unlink(path.c_str());
        error = "cannot write the ticket secret '" + path + "'";
        return false;
    }
    return true;
}

std::string readSecret(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) > kMaxFileBytes) {
        error = "the ticket secret '" + path + "' must be a small regular file";
        return {};
    }
    std::ifstream file(path);
    std::string secret;
    std::getline(file, secret);
    // A file saved with CRLF line ends would otherwise give a different secret from the same text
    // with LF.
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    if (secret.size() < kMinSecretBytes) {
        error = "the ticket secret '" + path + "' must hold at least 32 characters on its first line";
        return {};
    }
    return secret;
}

}  // namespace

std::string loadTicketSecret(const std::string& path, bool create, std::string& error) {
    struct stat info {};
    // lstat looks at a link itself, so a dangling link counts as present and nothing is created
    // for it.
    if (::lstat(path.c_str(), &info) != 0) {
        if (!create) {
            error = "cannot read the ticket secret '" + path + "'";
            return {};
        }
        if (!writeNewSecret(path, error)) return {};
    }
    // A file another instance is writing this instant is whole a moment later.
    for (int attempt = 0;; ++attempt) {
        std::string secret = readSecret(path, error);
        // Six reads with five pauses wait 100 ms at most. Judge success by the returned text, as
        // `error` may still hold an earlier attempt's message.
        if (!secret.empty() || attempt == 5) return secret;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace service
