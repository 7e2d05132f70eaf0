#include "game/host/NativeCall.h"

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "game/scenes/base/CommonFunction.h"

namespace NativeCall {

void SendBroadCastGameEvent(int id) { CommonFunction::SendBroadCastGameEvent(id, nullptr); }

void SendBroadCastGameEvent(int id, const char* data) { CommonFunction::SendBroadCastGameEvent(id, data); }

void CompleteDownloadImage(const uint8_t* picture, size_t length, const char* url) {
    // A picture that does not decode still reaches the channel: event 6 is raised all the same.
    const engine::RefPtr<engine::Image> image = engine::make<engine::Image>();
    if (picture && length > 0) (void)image->initWithImageData(picture, length);
    CommonFunction::PushImageData(image.get(), url ? url : "");
}

void UpdateDeviceInfo(const char* json) { CommonFunction::updateDeviceInfo(json); }

}  // namespace NativeCall
