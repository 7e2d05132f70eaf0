/*
 * Opens a regular file once and reads it by offset through the descriptor it keeps. The object
 * owns that descriptor from construction on, and the destructor closes it.
 */
#include "service/ServedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace service {

std::shared_ptr<const ServedFile> ServedFile::open(const std::string& path) {
    // Non-blocking, or a pipe put in the web root would hold the request until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file checked is the one read.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<const ServedFile>(new ServedFile(fd, status));
}

ServedFile::ServedFile(int fd, const struct stat& status)
    : _fd(fd),
      _size(static_cast<uint64_t>(status.st_size)),
      _modified(status.st_mtim),
      _device(status.st_dev),
      _inode(status.st_ino) {}

ServedFile::~ServedFile() {
    ::close(_fd);
}

size_t ServedFile::readAt(uint64_t offset, char* buffer, size_t length) const {
    if (offset >= _size) return 0;
    ssize_t got;
    do {
        // pread leaves the shared file position alone, so concurrent readers do not disturb each
        // other.
        got = pread(_fd, buffer, length, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace service
