#include "service/PostgresInterrupt.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace service {

PostgresInterrupt::PostgresInterrupt() : _fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PostgresInterrupt::~PostgresInterrupt() {
    if (_fd >= 0) close(_fd);
}

void PostgresInterrupt::raise() {
    if (_raised.exchange(true) || _fd < 0) return;
    // Never read back: the descriptor stays readable, so every later wait ends at once too.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(_fd, &one, sizeof one);
}

}  // namespace service
