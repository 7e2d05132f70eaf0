#pragma once

#include <functional>
#include <string>

#include "engine/ui/MediaPlaceholder.h"

namespace engine::ui {

// A web page's place on screen. There is no web engine on desktop: the widget keeps what the
// caller sets and shows a frame captioned "web: URL". Loading a non-empty URL or file raises
// FINISHED_LOADING on the next frame, an empty one FAILED_LOADING.
class WebView : public MediaPlaceholder {
public:
    enum class EventType { FINISHED_LOADING = 0, FAILED_LOADING = 1 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static WebView* create();
    bool init() override;

    void loadURL(const std::string& url);
    void loadFile(const std::string& fileName);
    void reload() { loadURL(_url); }
    void stopLoading();
    const std::string& getURL() const { return _url; }

    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }
    bool isScalesPageToFit() const { return _scalesPageToFit; }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }
    std::string getDescription() const override { return "WebView"; }

    WebView() = default;

private:
    void fire(EventType type);

    std::string _url;
    bool _scalesPageToFit = false;
    EventCallback _eventCallback;
};

}  // namespace engine::ui
