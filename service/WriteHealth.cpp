#include "service/WriteHealth.h"

namespace service {

void WriteHealth::noteWritten() {
    if (!_failing.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _failing = false;
    _detail.clear();
}

void WriteHealth::noteFailed(const std::string& detail) {
    std::lock_guard<std::mutex> lock(_mutex);
    _failing = true;
    _detail = detail;
}

bool WriteHealth::failing(std::string& detail) const {
    if (!_failing.load(std::memory_order_relaxed)) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    detail = _detail;
    return _failing;
}

// At most one probe a second, whatever happens in between: a write that works only now and then
// (a file-size limit) must not have every failure answered by a probe that happened to fit.
bool WriteHealth::claimProbe() {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto now = std::chrono::steady_clock::now();
    if (!_failing || now < _nextProbe) return false;
    _nextProbe = now + _probeSpacing;
    return true;
}

}  // namespace service
