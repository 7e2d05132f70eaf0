/*
 * Reads, writes and creates the small files a desktop run keeps, and makes the random identifiers
 * stored in them. Plain reading and writing go to the engine's file helpers; the work done here
 * concerns permissions, ownership and whether a stored value still has the expected form.
 * keepOrMake ties these together: it reads a value, tests it with the caller's check and otherwise
 * makes and writes another, which is how an identifier stays the same from run to run.
 */
#include "desktop/host/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace desktop {

// Made with its mode at once rather than changed afterwards: an existing folder (a shared one,
// or one reached through a link) is never ours to change.
bool ensurePrivateDirectory(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
    std::error_code failed;
    // A bare name such as "saves" has no parent, and the root is its own parent, so neither needs
    // anything made. The error code goes unread: when a parent is missing, mkdir below fails too,
    // and its reason is the one logged.
    if (folder.has_parent_path() && folder.parent_path() != folder)
        std::filesystem::create_directories(folder.parent_path(), failed);
    // errno is copied at once, because the stat below may overwrite it before the log line needs
    // it.
    int why = 0;
    if (::mkdir(path.c_str(), 0700) != 0) why = errno;
    struct stat status {};
    if (why == 0 || (why == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
        return true;
    engine::log("desktop host: cannot create the directory '%s': %s", path.c_str(),
                why == EEXIST ? "something that is no directory is there" : std::strerror(why));
    return false;
}

std::string othersCanWriteWarning(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    // Ownership is tested before the mode bits: an owner can change those bits at will, so they
    // mean little in another user's directory.
    if (status.st_uid != geteuid())
        return "the directory '" + path + "' belongs to another user, who can change what is kept in it";
    if ((status.st_mode & S_IWOTH) != 0)
        return "others can write in the directory '" + path + "' and change what is kept in it";
    return {};
}

std::optional<std::string> readTextFile(const std::string& path) {
    return engine::FileUtils::readFileAtPath(path, kMaxDataFileBytes);
}

bool writeTextFile(const std::string& path, const std::string& text) {
    return engine::FileUtils::shared().writeFileAtomically(path, text);
}

// The atomic write keeps the mode of the file it replaces, so the file is made 0600 (empty)
// first; a link or anything but a plain file there is refused rather than followed.
bool writePrivateTextFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat status {};
    // Type and mode are handled through the open descriptor, so both concern the very file that
    // was opened, whatever happens to the path. The 0600 given to open counts only for a new file;
    // fchmod tightens one that already existed.
    const bool plain = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    const bool private_ = plain && ::fchmod(fd, 0600) == 0;
    if (fd >= 0) ::close(fd);
    if (!private_) {
        engine::log("desktop host: cannot keep '%s' private", path.c_str());
        return false;
    }
    return writeTextFile(path, text);
}

std::string randomHex(size_t bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;  // the kernel's random source on Linux
    std::string text;
    text.reserve(bytes * 2);
    for (size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<uint8_t>(source());
        // High half first: a byte of 175 gives 10 and 15, so "af".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string makeUuid() {
    std::string hex = randomHex(16);
    const char variantDigit = hex[16];
    const int variantValue = variantDigit <= '9' ? variantDigit - '0' : variantDigit - 'a' + 10;
    hex[12] = '4';                       // version 4
    // The low two bits of the random digit choose among the four allowed ones: 'e' is 14, 14 & 3
    // is 2, which gives 'a'.
    hex[16] = "89ab"[variantValue & 3];  // RFC 4122 variant
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

// Accepts lower-case digits only and looks at neither version nor variant. The length must be
// exact, so a trailing newline (37 characters) makes a stored id invalid.
bool isUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string keepOrMake(const std::string& path, const std::function<bool(const std::string&)>& isValid,
                       const std::function<std::string()>& make) {
    const std::optional<std::string> kept = readTextFile(path);
    if (kept && isValid(*kept)) return *kept;
    if (kept) engine::log("desktop host: '%s' is damaged; a new value replaces it", path.c_str());
    std::string fresh = make();
    // The result of the write is not passed on: if it fails, the caller still gets a usable value,
    // but the next run makes a different one.
    writeTextFile(path, fresh);
    return fresh;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace desktop
