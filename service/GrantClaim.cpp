#include "service/GrantClaim.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace service {

std::string grantClaimKey(const std::string& claimId) {
    if (!claimId.empty()) return claimId;
    // Unique, not secret: only this request ever compares it.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    char text[48];
    std::snprintf(text, sizeof text, "service:%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

}  // namespace service
