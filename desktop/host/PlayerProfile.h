#pragma once

#include <string>

namespace desktop {

// The local stand-in for a games-service sign-in: a profile file with a player id made once.
class PlayerProfile {
public:
    explicit PlayerProfile(std::string path);

    // Makes the profile on first use; false when it can neither be read nor written.
    bool signIn();
    const std::string& playerId() const { return _playerId; }

private:
    std::string _path;
    std::string _playerId;
};

}  // namespace desktop
