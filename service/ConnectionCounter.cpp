/*
 * Keeps a total and a count per address under one mutex, so checking both caps and counting happen
 * as a single step. A release has to name the same address string that was admitted.
 */
#include "service/ConnectionCounter.h"

namespace service {

ConnectionCounter::ConnectionCounter(int maxOverall, int maxPerAddress)
    : _maxOverall(maxOverall), _maxPerAddress(maxPerAddress) {}

ConnectionCounter::Admission ConnectionCounter::admit(const std::string& address) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_open >= _maxOverall) return Admission::OVER_TOTAL;
    int& fromAddress = _byAddress[address];
    if (fromAddress >= _maxPerAddress) return Admission::OVER_ADDRESS;
    ++fromAddress;
    ++_open;
    return Admission::ADMITTED;
}

void ConnectionCounter::release(const std::string& address) {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _byAddress.find(address);
    if (found == _byAddress.end()) return;
    // Unknown addresses have returned above, so the total drops only together with an address's
    // own count.
    --_open;
    // Addresses seen once are not kept for ever.
    if (--found->second <= 0) _byAddress.erase(found);
}

int ConnectionCounter::open() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _open;
}

}  // namespace service
