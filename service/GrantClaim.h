#pragma once

#include <string>

namespace service {

// The id a grant is kept with: the game's claim id; for a request without one, an id of that
// request alone (it holds ':', which no claim id does, and is never answered to anyone), so
// that the store's own retry after a connection lost under the grant still finds the row this
// request made instead of answering 0.
std::string grantClaimKey(const std::string& claimId);

}  // namespace service
