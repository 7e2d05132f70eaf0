/*
 * Fetches a picture over HTTP and reports the outcome to the game. downloadImage only queues the
 * request; the response callback then passes the raw bytes on or raises the failure event, so each
 * response leads to exactly one of the two.
 */
#include "desktop/host/ImageDownloads.h"

#include "desktop/host/HostAnswers.h"
#include "engine/core/RefPtr.h"
#include "engine/network/HttpClient.h"
#include "engine/render/Image.h"
#include "game/host/NativeCall.h"
#include "game/scenes/base/GameEventId.h"

namespace desktop {
namespace {

// A trial decode whose image is thrown away: the game is given the original bytes, not the decoded
// picture.
bool decodes(const std::vector<char>& bytes) {
    if (bytes.empty()) return false;
    const engine::RefPtr<engine::Image> image = engine::make<engine::Image>();
    return image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void onDownloaded(const std::string& url, engine::HttpResponse* response) {
    const std::vector<char>& bytes = response->getResponseData();
    if (response->isSucceed() && response->getResponseCode() == 200 && decodes(bytes)) {
        NativeCall::CompleteDownloadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                          url.c_str());
    } else {
        raiseHostEvent({FAIL_LOAD_IMAGE, url});
    }
}

}  // namespace

void downloadImage(const std::string& url) {
    if (url.empty()) {
        // Posted rather than raised, since the game is still inside its call at this point.
        postHostEvent(FAIL_LOAD_IMAGE, url);
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setTag(kImageDownloadTag);
    // The callback copies the URL, as the caller's string may be gone when the response arrives.
    request->setResponseCallback(
        [url](engine::HttpClient*, engine::HttpResponse* response) { onDownloaded(url, response); });
    engine::HttpClient::getInstance()->send(request);
}

}  // namespace desktop
