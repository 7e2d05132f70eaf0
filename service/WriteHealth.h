#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace service {

// Whether a store's latest write failed, for the health check. Real writes report here; while
// the latest one failed, the health check may write a row of its own, at most once per
// `probeSpacing`, to see writes work again even when no traffic reaches the instance (a load
// balancer that took it out of rotation sends none). Safe from many threads; the common case,
// a write that worked while none failed, is one atomic load.
class WriteHealth {
public:
    explicit WriteHealth(std::chrono::milliseconds probeSpacing = std::chrono::seconds(1))
        : _probeSpacing(probeSpacing) {}

    void noteWritten();
    void noteFailed(const std::string& detail);
    // Whether writes are failing; `detail` says how the latest one did.
    bool failing(std::string& detail) const;
    // Whether a probe write is due now; claims it, so that one caller at a time writes.
    bool claimProbe();

private:
    const std::chrono::milliseconds _probeSpacing;
    std::atomic<bool> _failing{false};
    mutable std::mutex _mutex;
    std::string _detail;
    std::chrono::steady_clock::time_point _nextProbe;
};

}  // namespace service
