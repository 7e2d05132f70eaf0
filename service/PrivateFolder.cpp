/*
 * Makes the missing parents first, then lets the result of mkdir on the path itself decide, with
 * no check beforehand.
 */
#include "service/PrivateFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace service {

bool makeFolder(const std::string& path, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
    std::error_code failed;
    // A failure here is not read: the mkdir below then fails too and gives the reason.
    if (folder.has_parent_path() && folder.parent_path() != folder)
        std::filesystem::create_directories(folder.parent_path(), failed);
    int why = 0;
    // Kept at once, as the stat below may overwrite errno.
    if (::mkdir(path.c_str(), 0700) != 0) why = errno;
    struct stat status {};
    if (why == 0 || (why == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
        return true;
    error = "cannot make the folder '" + path + "': " +
            (why == EEXIST ? std::string("something that is no folder is there") : std::strerror(why));
    return false;
}

}  // namespace service
