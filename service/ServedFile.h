#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace service {

// One regular file opened for serving: its size and time are those of the bytes read, even when
// a new build replaces the file while they are sent.
class ServedFile {
public:
    // Null when `path` cannot be opened or is no regular file (a folder, a pipe, a device).
    static std::shared_ptr<const ServedFile> open(const std::string& path);
    ~ServedFile();
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    uint64_t size() const { return _size; }
    // The file itself, whatever path or link it was opened through.
    dev_t device() const { return _device; }
    ino_t inode() const { return _inode; }
    const timespec& modified() const { return _modified; }
    // Up to `length` bytes from `offset` into `buffer`; 0 at the end or when reading fails.
    size_t readAt(uint64_t offset, char* buffer, size_t length) const;

private:
    ServedFile(int fd, const struct stat& status);

    int _fd;
    uint64_t _size;
    timespec _modified;
    dev_t _device;
    ino_t _inode;
};

}  // namespace service
