#pragma once

#include <string>

namespace engine {
class RegistryHostBackend;
}

namespace web {

// The player's side of the global boards in the browser: Log In asks for a name in a dialog of
// the page (ovivolley-player.js), which signs the device in with the service and then tells the
// game; the leaderboard button opens the page's view of both boards (ovivolley-boards.js),
// which falls back to this device's records, read here, when the service cannot be reached.
class BrowserAccount {
public:
    explicit BrowserAccount(std::string leaderboardPath);

    // Puts its two methods in place of the desktop host's in `backend`.
    void replaceIn(engine::RegistryHostBackend& backend);

    // The device's own records of both boards, as the page shows them offline (JSON).
    std::string localRecords() const;

    static constexpr size_t kShownRecords = 10;

private:
    void logIn();
    void showBoards(int board);

    std::string _leaderboardPath;
};

}  // namespace web
