/*
 * Plays out a clip's life with a single one-shot callback. Each outcome is scheduled under one
 * key, so play and stop can drop whatever is still pending before they act. Events go to the
 * listener through fire.
 */
#include "engine/ui/VideoPlayer.h"

namespace engine::ui {
namespace {

const std::string FINISH_KEY = "videoPlaceholderFinish";

}  // namespace

VideoPlayer* VideoPlayer::create() {
    return createAutoreleased<VideoPlayer>();
}

bool VideoPlayer::init() {
    if (!MediaPlaceholder::init()) return false;
    setCaption("video: ");
    return true;
}

void VideoPlayer::setFileName(const std::string& fileName) {
    _fileName = fileName;
    _url.clear();
    setCaption("video: " + source());
}

void VideoPlayer::setURL(const std::string& url) {
    _url = url;
    _fileName.clear();
    setCaption("video: " + source());
}

void VideoPlayer::play() {
    if (_playing) return;
    unschedule(FINISH_KEY);  // re-arming would keep the earlier outcome
    if (source().empty()) {
        scheduleOnce([this](float) { fire(EventType::FAILED); }, 0, FINISH_KEY);
        return;
    }
    _playing = true;
    fire(EventType::PLAYING);
    scheduleOnce(
        [this](float) {
            // Cleared before the event, so a handler sees isPlaying as false and play gets past
            // its guard.
            _playing = false;
            fire(EventType::COMPLETED);
        },
        PLACEHOLDER_SECONDS, FINISH_KEY);
}

void VideoPlayer::stop() {
    // Comes before the guard because a pending FAILED has to go too, and _playing is false then.
    unschedule(FINISH_KEY);
    if (!_playing) return;
    _playing = false;
    fire(EventType::STOPPED);
}

void VideoPlayer::fire(EventType type) {
    if (!_eventCallback) return;
    RefPtr<VideoPlayer> keepAlive(this);
    auto callback = _eventCallback;
    callback(this, type);
}

}  // namespace engine::ui
