#include "engine/resource/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An atomic write's temporary is "." + the target's name + TEMP_INFIX + mkstemp's six characters.
constexpr std::string_view TEMP_INFIX = ".tmp-";
constexpr size_t TEMP_RANDOM_LENGTH = 6;

// mkstemp's alphabet.
bool isTempNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLeftoverTemporaryName(std::string_view name) {
    const size_t suffixLength = TEMP_INFIX.size() + TEMP_RANDOM_LENGTH;
    // A dot, the target's name (at least one character), the infix and the random part.
    if (name.size() < 2 + suffixLength || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - suffixLength);
    if (suffix.substr(0, TEMP_INFIX.size()) != TEMP_INFIX) return false;
    const std::string_view random = suffix.substr(TEMP_INFIX.size());
    return std::all_of(random.begin(), random.end(), isTempNameCharacter);
}

std::function<bool()>& beforeRenameHook() {
    static std::function<bool()> hook;
    return hook;
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string directoryOf(const std::string& path) {
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Without this the rename itself may be lost on power failure even though the data was synced.
// Some filesystems cannot sync a directory at all; that is no failure of ours.
bool syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return synced;
}

bool failWrite(const std::string& path, const char* step, const std::string& tempPath) {
    const int savedErrno = errno;
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    log("cannot write %s: %s failed: %s", path.c_str(), step, std::strerror(savedErrno));
    return false;
}

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Refuses what is not a regular file (a link to /dev/zero would never end) and a file past the
// cap before reading a byte; a file that grows past the cap while it is read is refused too.
std::optional<std::string> readOpenRegularFile(int fd, size_t maxBytes, std::string& whyNot) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        whyNot = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        whyNot = std::string(kindOfFile(status.st_mode)) + ", not a regular file";
        return std::nullopt;
    }
    const auto size = static_cast<uintmax_t>(status.st_size);
    if (size > maxBytes) {
        whyNot = std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            whyNot = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            whyNot = "more than " + std::to_string(maxBytes) + " bytes (it grew while read)";
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    _searchPaths.clear();
    for (std::string& path : paths) _searchPaths.push_back(withTrailingSlash(std::move(path)));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string normalized = withTrailingSlash(path);
    if (std::find(_searchPaths.begin(), _searchPaths.end(), normalized) != _searchPaths.end()) return;
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), std::move(normalized));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    if (_searchPaths.empty()) return isRegularFile(name) ? name : "";
    for (const std::string& directory : _searchPaths) {
        std::string candidate = directory + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& name, size_t maxBytes) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFileAtPath(path, maxBytes);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readFile(name).value_or("");
}

std::optional<std::string> FileUtils::readFileAtPath(const std::string& path, size_t maxBytes) {
    std::string whyNot;
    std::optional<std::string> bytes = readRegularFile(path, maxBytes, whyNot);
    if (!bytes && !whyNot.empty()) log("cannot read %s: %s", path.c_str(), whyNot.c_str());
    return bytes;
}

std::optional<std::string> FileUtils::readRegularFile(const std::string& path, size_t maxBytes,
                                                      std::string& whyNot) {
    whyNot.clear();
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) whyNot = std::strerror(errno);  // else: missing
        return std::nullopt;
    }
    std::optional<std::string> bytes = readOpenRegularFile(fd, maxBytes, whyNot);
    ::close(fd);
    return bytes;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withTrailingSlash(path);
    if (!createDirectories(_writablePath))
        log("cannot create the writable directory %s", _writablePath.c_str());
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

void FileUtils::setBeforeRenameHookForTesting(std::function<bool()> hook) {
    beforeRenameHook() = std::move(hook);
}

int FileUtils::removeLeftoverTemporaries(const std::string& directory) {
    std::error_code error;
    fs::directory_iterator entry(directory, error);  // none yet: nothing was left there
    int removed = 0;
    // Stepped with an error code: the range-for form throws when the listing fails midway.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        if (!isLeftoverTemporaryName(entry->path().filename().string())) continue;
        // Plain files only: a link or a directory under such a name is not one of ours.
        std::error_code ignored;
        if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored)) continue;
        if (fs::remove(entry->path(), ignored)) ++removed;
    }
    if (removed > 0)
        log("removed %d unfinished write(s) left in %s by an earlier run", removed, directory.c_str());
    return removed;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view data) {
    if (path.empty() || path.back() == '/') {
        log("cannot write '%s': not a file path", path.c_str());
        return false;
    }
    const std::string directory = directoryOf(path);
    std::string tempPath =
        directory + "/." + fs::path(path).filename().string() + std::string(TEMP_INFIX) + "XXXXXX";
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) return failWrite(path, "creating a temporary file", "");
    // A file already there keeps the mode its owner gave it; a new one is 0644, not mkstemp's 0600.
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    ::fchmod(fd, replacing ? existing.st_mode & 07777 : 0644);
    if (!writeAll(fd, data)) {
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return failWrite(path, "write", tempPath);
    }
    if (::fsync(fd) != 0) {
        const int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return failWrite(path, "fsync", tempPath);
    }
    if (::close(fd) != 0) return failWrite(path, "close", tempPath);
    if (beforeRenameHook() && !beforeRenameHook()()) return false;
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return failWrite(path, "rename", tempPath);
    // The new content is in place but not yet durable: report it, there is nothing to undo.
    if (!syncDirectory(directory)) return failWrite(path, "syncing the directory", "");
    return true;
}

}  // namespace engine
