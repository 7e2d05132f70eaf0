#pragma once

#include <map>
#include <mutex>
#include <string>

namespace service {

// The open connections, overall and per client address, against their caps. Thread-safe.
class ConnectionCounter {
public:
    ConnectionCounter(int maxOverall, int maxPerAddress);

    enum class Admission { ADMITTED, OVER_TOTAL, OVER_ADDRESS };
    // Counts the connection in when both caps allow it; a refused one is not counted.
    Admission admit(const std::string& address);
    void release(const std::string& address);
    int open() const;

private:
    const int _maxOverall;
    const int _maxPerAddress;
    mutable std::mutex _mutex;
    int _open = 0;
    std::map<std::string, int> _byAddress;
};

}  // namespace service
