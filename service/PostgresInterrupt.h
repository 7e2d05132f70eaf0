#pragma once

#include <atomic>

namespace service {

// Ends every wait on a PostgreSQL socket at once when the service stops: each wait also polls
// this descriptor, which becomes readable for good once raise() is called.
class PostgresInterrupt {
public:
    PostgresInterrupt();
    ~PostgresInterrupt();
    PostgresInterrupt(const PostgresInterrupt&) = delete;
    PostgresInterrupt& operator=(const PostgresInterrupt&) = delete;

    void raise();
    bool raised() const { return _raised.load(); }
    // -1 when none could be made: waits then end only on their deadlines.
    int descriptor() const { return _fd; }

private:
    int _fd;
    std::atomic<bool> _raised{false};
};

}  // namespace service
