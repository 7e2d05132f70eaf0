#pragma once

#include <functional>
#include <string>

#include "engine/ui/MediaPlaceholder.h"

namespace engine::ui {

// A video's place on screen. There is no video playback on desktop: the widget keeps what the
// caller sets and shows a frame captioned "video: SOURCE". `play` with a source raises PLAYING at
// once and COMPLETED PLACEHOLDER_SECONDS later, as if a short clip had run; without a source it
// raises FAILED on the next frame. `stop` while playing raises STOPPED and no COMPLETED.
class VideoPlayer : public MediaPlaceholder {
public:
    enum class EventType { PLAYING = 0, PAUSED = 1, STOPPED = 2, COMPLETED = 3, FAILED = 4 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float PLACEHOLDER_SECONDS = 0.5f;

    static VideoPlayer* create();
    bool init() override;

    void setFileName(const std::string& fileName);
    const std::string& getFileName() const { return _fileName; }
    void setURL(const std::string& url);
    const std::string& getURL() const { return _url; }

    void setFullScreenEnabled(bool enabled) { _fullScreen = enabled; }
    bool isFullScreenEnabled() const { return _fullScreen; }
    void setKeepAspectRatioEnabled(bool enabled) { _keepAspectRatio = enabled; }
    bool isKeepAspectRatioEnabled() const { return _keepAspectRatio; }

    void play();
    void stop();
    bool isPlaying() const { return _playing; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }
    std::string getDescription() const override { return "VideoPlayer"; }

    VideoPlayer() = default;

private:
    const std::string& source() const { return _url.empty() ? _fileName : _url; }
    void fire(EventType type);

    std::string _fileName, _url;  // the last one set is the source; setting one clears the other
    bool _fullScreen = false;
    bool _keepAspectRatio = false;
    bool _playing = false;
    EventCallback _eventCallback;
};

}  // namespace engine::ui
