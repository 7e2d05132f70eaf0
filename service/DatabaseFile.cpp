/*
 * Looks at what stands at a database path before SQLite opens it, creating the file when the name
 * is free and otherwise reporting through `error` why it cannot serve.
 */
#include "service/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace service {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    return "no regular file";
}

}  // namespace

bool readySqliteFile(const std::string& path, std::string& error) {
    if (path.empty() || path == ":memory:") return true;
    // Twice at most: a file made by another program between the look and the make is looked at.
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat status {};
        // lstat does not follow a link, so a link to a regular file is still seen as a link and
        // refused.
        if (lstat(path.c_str(), &status) == 0) {
            if (S_ISREG(status.st_mode)) return true;
            error = "the database '" + path + "' is " + kindOf(status.st_mode) +
                    ", not a regular file: give the path of the file itself";
            return false;
        }
        if (errno != ENOENT) break;
        // O_EXCL fails with EEXIST if the name was taken since the lstat, even by a dangling link,
        // so the next round judges what is there.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // SQLite takes a zero-length file as a new, empty database.
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = "cannot make the database '" + path + "': " + std::strerror(errno);
    return false;
}

}  // namespace service
