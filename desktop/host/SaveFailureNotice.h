#pragma once

namespace desktop {

// Tells the player when their progress could not be stored (a full disk, a data directory that
// cannot be written): the first failing save shows a short notice, the ones after it stay quiet
// (a game saves after every change, and a notice per gem would bury the screen), and only a save
// that works again re-arms it. The reason of each failure is in the log already.
class SaveFailureNotice {
public:
    void report(bool saved);

    static constexpr const char* kText = "Your progress could not be saved.";

private:
    bool _told = false;
};

}  // namespace desktop
