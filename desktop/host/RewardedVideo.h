#pragma once

#include <memory>

#include "desktop/host/DesktopHostConfig.h"

namespace desktop {

// Rewarded videos on the desktop. `simulate` shows the sponsor card and then raises the reward
// (event 10 with the amount) and the close (event 11); a card that is taken away before its end
// (the scene changed under it) only closes (11), as a video quit early would. `unavailable`
// answers that no video could be shown (event 12). A request while a card is up is refused
// with 12, so one video never pays twice.
class RewardedVideo {
public:
    RewardedVideo(RewardedVideoMode mode, int rewardAmount, float cardSeconds);

    void show();
    bool isShowing() const { return _state->showing; }

private:
    struct State {
        bool showing = false;
    };

    RewardedVideoMode _mode;
    int _rewardAmount;
    float _cardSeconds;
    // Shared with the card's callbacks, which may outlive this object.
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace desktop
