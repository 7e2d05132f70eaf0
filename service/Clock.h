#pragma once

#include <ctime>
#include <functional>

namespace service {

// The wall clock the service decides days by; tests put a fixed or stepping one in its place.
using Clock = std::function<std::time_t()>;

inline Clock systemClock() {
    return [] { return std::time(nullptr); };
}

}  // namespace service
