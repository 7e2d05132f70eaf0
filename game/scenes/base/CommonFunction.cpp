#include "game/scenes/base/CommonFunction.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/resource/TextureCache.h"
#include "game/app/GameUtils.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DeviceInfo.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/GameBaseLayer.h"
#include "game/scenes/base/GameEventId.h"

// Starts closed, so events raised before the first scene has entered are kept.
bool CommonFunction::_isPending = true;
std::vector<CommonFunction::PendingEvent> CommonFunction::_listPendingEvents;

void CommonFunction::dispatch(int id, const std::optional<std::string>& payload) {
    // The copy lives until every listener has returned.
    GameEventData data{id, payload ? payload->c_str() : nullptr};
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GLOBAL_GAME_EVENT, &data);
}

void CommonFunction::SendBroadCastGameEvent(int id, const char* payload) {
    // During play the recorder takes it and delivers it at the next frame, as a replay does.
    if (replay::Recorder::shared().takeHostEvent(id, payload)) return;
    std::optional<std::string> copy;
    if (payload) copy = std::string(payload);
    engine::logAt(engine::LogLevel::DEBUG, "_isPending : %s", _isPending ? "true" : "false");
    if (_isPending) {
        _listPendingEvents.push_back({id, std::move(copy)});
        return;
    }
    dispatch(id, copy);
}

void CommonFunction::SetEventReceiveState(bool pending) {
    _isPending = pending;
    engine::logAt(engine::LogLevel::DEBUG, "SetEventReceiveState : _isPending %s", pending ? "true" : "false");
    if (pending) return;
    std::vector<PendingEvent> queued;
    queued.swap(_listPendingEvents);
    for (size_t i = 0; i < queued.size(); ++i) {
        // An event held since before a game began reaches it like any other: through the recorder.
        const char* payload = queued[i].payload ? queued[i].payload->c_str() : nullptr;
        if (replay::Recorder::shared().takeHostEvent(queued[i].id, payload)) continue;
        dispatch(queued[i].id, queued[i].payload);
        if (_isPending) {
            // A handler switched back to queueing: the rest waits for the next scene, in order.
            _listPendingEvents.insert(_listPendingEvents.begin(), std::make_move_iterator(queued.begin() + i + 1),
                                      std::make_move_iterator(queued.end()));
            return;
        }
    }
}

void CommonFunction::PushImageData(engine::Image* image, const char* url) {
    const std::string key = GameUtils::getImageNameFromUrl(url);
    engine::TextureCache& cache = engine::TextureCache::shared();
    // addImage keeps the texture of an existing key, so the old one must go first for a new
    // download to show. A null or empty image therefore leaves no texture under the key, but the
    // event is still raised.
    cache.removeTextureForKey(key);
    if (image && image->width() > 0) cache.addImage(image, key);
    SendBroadCastGameEvent(6, url);
}

void CommonFunction::updateDeviceInfo(const char* json) {
    auto* device = new DeviceInfo();
    if (!json || !CJsonSerializer::Deserialize(device, json)) {
        delete device;
        return;
    }
    // Ownership passes to GameBaseLayer, which deletes the record when the next one arrives.
    GameBaseLayer::setDeviceInfo(device);
}

void CommonFunction::resetChannel() {
    _isPending = true;
    _listPendingEvents.clear();
}
