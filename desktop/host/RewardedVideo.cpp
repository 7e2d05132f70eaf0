#include "desktop/host/RewardedVideo.h"

#include <algorithm>
#include <string>

#include "desktop/host/HostAnswers.h"
#include "desktop/host/Overlay.h"
#include "desktop/host/SponsorCard.h"
#include "engine/core/Log.h"
#include "game/scenes/base/GameEventId.h"

namespace desktop {

RewardedVideo::RewardedVideo(RewardedVideoMode mode, int rewardAmount, float cardSeconds)
    : _mode(mode), _rewardAmount(rewardAmount), _cardSeconds(std::max(cardSeconds, 0.1f)) {
    // A reward of 0 reads as "not watched to the end" and would cost the player the life.
    if (_rewardAmount < 1) {
        engine::log("desktop host: a rewarded video must pay at least 1, not %d; paying 1", rewardAmount);
        _rewardAmount = 1;
    }
}

void RewardedVideo::show() {
    if (_mode == RewardedVideoMode::UNAVAILABLE || _state->showing) {
        postHostEvent(FAIL_TO_SHOW_WATCH_VIDEO);
        return;
    }
    std::weak_ptr<State> state = _state;
    const std::string amount = std::to_string(_rewardAmount);
    auto watched = [state, amount] {
        if (auto alive = state.lock()) alive->showing = false;
        // From the card's own timer, not from inside a call of the game: raised at once.
        raiseHostEvent({RECEIVED_REWARD_WATCH_VIDEO, amount});
        raiseHostEvent({CLOSE_REWARD_WATCH_VIDEO, std::nullopt});
    };
    auto abandoned = [state] {
        if (auto alive = state.lock()) alive->showing = false;
        // During a scene change: the game hears of it at the next frame.
        postHostEvent(CLOSE_REWARD_WATCH_VIDEO);
    };
    SponsorCard* card = SponsorCard::create(_cardSeconds, watched, abandoned);
    if (!card || !overlay::addToRunningScene(card, overlay::kModalZOrder)) {
        postHostEvent(FAIL_TO_SHOW_WATCH_VIDEO);
        return;
    }
    _state->showing = true;
}

}  // namespace desktop
