/*
 * Answers a load request with one scheduled event. The outcome depends only on whether the URL is
 * empty, and a newer load or stopLoading drops the one still waiting.
 */
#include "engine/ui/WebView.h"

namespace engine::ui {
namespace {

const std::string LOAD_KEY = "webPlaceholderLoad";

}  // namespace

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

bool WebView::init() {
    if (!MediaPlaceholder::init()) return false;
    setCaption("web: ");
    return true;
}

void WebView::loadURL(const std::string& url) {
    _url = url;
    setCaption("web: " + url);
    const EventType outcome = url.empty() ? EventType::FAILED_LOADING : EventType::FINISHED_LOADING;
    unschedule(LOAD_KEY);  // re-arming would keep the earlier outcome
    scheduleOnce([this, outcome](float) { fire(outcome); }, 0, LOAD_KEY);
}

void WebView::loadFile(const std::string& fileName) {
    // The file name becomes the URL, so getURL and reload work on it as well.
    loadURL(fileName);
}

void WebView::stopLoading() {
    unschedule(LOAD_KEY);
}

void WebView::fire(EventType type) {
    if (!_eventCallback) return;
    RefPtr<WebView> keepAlive(this);
    // Runs a copy, so the handler may replace the listener during the call.
    auto callback = _eventCallback;
    callback(this, type);
}

}  // namespace engine::ui
