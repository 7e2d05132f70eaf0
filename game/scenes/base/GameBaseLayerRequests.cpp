// The base layer's web-service exchanges: sending the four requests, checking the transport and
// routing each answer to its handler or to the pop-up the player must see.
#include <ctime>

#include "engine/action/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/network/HttpClient.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/online/CJsonSerializer.h"
#include "game/online/DailyBonusClaim.h"
#include "game/online/DeviceInfo.h"
#include "game/online/JsonRead.h"
#include "game/online/ResponseData.h"
#include "game/online/ServiceQueries.h"
#include "game/replay/Recorder.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace {

// Shown when the transport itself failed (code -1), in the pop-up and on the way back to the menu
// alike.
constexpr const char* LOST_CONNECTION = "Lost Connection, please check your network and try again later.";

// Guards the three requests whose queries dereference deviceInfo, so it must run before the query
// is built. sendGetOnlineQuestion needs just a level and goes without it.
bool hasDeviceId() {
    return GameBaseLayer::deviceInfo && !GameBaseLayer::deviceInfo->getDeviceId().empty();
}

// Compares the characters, not the pointers, so a tag that was copied into a string still matches
// its path constant.
bool is(const std::string& tag, const char* path) {
    return tag == path;
}

}  // namespace

// Requests

void GameBaseLayer::sendServiceRequest(engine::Ref* target, HttpResponseCallback callback, const char* path,
                                       const std::string& query) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    // The query is joined on as it stands: any separator has to come from the link or from the
    // query itself.
    request->setUrl(GameUtils::getApiLink(path, nullptr) + query);
    request->setRequestType(engine::HttpRequest::Type::GET);
    // Without a target or a callback the request is still sent, but no answer handler is attached
    // to it.
    if (target && callback) request->setResponseCallback<engine::Ref>(target, callback);
    // The bare path, without host or query, is the key by which validateHttpResponse,
    // routeParsedResponse and callSuccessHandler recognise the answer. A different tag here would
    // leave a successful answer without a handler.
    request->setTag(path);
    request->setHeaders({"Content-Type: application/json; charset=utf-8"});
    engine::HttpClient::getInstance()->send(request);
}

void GameBaseLayer::requestCheckDailyBonus(engine::Ref* target, HttpResponseCallback callback) {
    if (!hasDeviceId()) return;
    sendServiceRequest(
        target, callback, ServiceQueries::PATH_CHECK_DAILY_BONUS,
        ServiceQueries::dailyBonus(*deviceInfo, DailyBonusClaim::current(DailyBonusClaim::sharedStore())));
}

void GameBaseLayer::requestUpdateToken(engine::Ref* target, HttpResponseCallback callback,
                                       const char* token) {
    // The same silent return as for the daily bonus. A null token is sent as an empty one.
    if (!hasDeviceId()) return;
    sendServiceRequest(target, callback, ServiceQueries::PATH_UPDATE_REMOTE_TOKEN,
                       ServiceQueries::updateRemoteToken(*deviceInfo, token ? token : ""));
}

void GameBaseLayer::requestInstallApps(engine::Ref* target, HttpResponseCallback callback) {
    // Unlike the bonus and token requests, this one tells the player that it could not be sent.
    if (!hasDeviceId()) {
        showPopUpMessage("Information", "System Error", nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    sendServiceRequest(target, callback, ServiceQueries::PATH_CHECK_INSTALL_APPS,
                       ServiceQueries::installApps(*deviceInfo));
}

void GameBaseLayer::sendGetOnlineQuestion(engine::Ref* target, HttpResponseCallback callback, int level) {
    sendServiceRequest(target, callback, ServiceQueries::PATH_GET_NEW_QUESTION,
                       ServiceQueries::newQuestion(level));
}

void GameBaseLayer::onReceivedRemoteToken(const char* token) {
    // The cast fits a GameBaseLayer method to the callback type, which is sound because the target
    // passed with it is this very layer.
    requestUpdateToken(this, static_cast<HttpResponseCallback>(&GameBaseLayer::onHttpRequestCompleted),
                       token);
}

// Answers

bool GameBaseLayer::validateHttpResponse(engine::HttpResponse* response) {
    // True is returned for one case alone, a completed exchange with code 200. Each other path
    // returns false after its own report, so the caller has nothing left to show.
    auto popUp = [this](const char* title, const char* message) {
        showPopUpMessage(title, message, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // Checked first because the tag, and with it the mute flag, can be read only through the
    // request. With no tag the pop-up cannot be muted.
    if (!response || !response->getHttpRequest()) {
        engine::log("unknown error");
        popUp("Information", "Unknown Error");
        return false;
    }
    const long code = response->getResponseCode();
    const std::string& tag = response->getHttpRequest()->getTag();
    const bool muted = GlobalConstant::checkIsMuteApi(tag.c_str());
    if (response->isSucceed()) {
        if (code == 200) return true;
        // These ranges are tested only when the exchange succeeded. A completed 404 is a client
        // error, while a completed 302 fits neither range and falls through to the unknown error
        // at the end.
        const bool clientError = code >= 400 && code <= 499;
        const bool serverError = code >= 500 && code <= 599;
        if (clientError || serverError) {
            engine::log(clientError ? "4xx: Client Error – yêu cầu sai cú pháp hoặc không thỏa đáng"
                                    : "5xx: Server Error – máy chủ gặp lỗi");
            // The question request is tested before the mute flag, so its failure sends the player
            // back to the menu even if the path is muted.
            if (is(tag, ServiceQueries::PATH_GET_NEW_QUESTION)) {
                showSystemErrorAndBackToMenu("System Error");
            } else if (!muted) {
                popUp("Information", "System Error");
            }
            return false;
        }
    } else if (code == -1) {
        engine::log("request timeout + turn off wi-fi + wrong server ip address, server turn off");
        if (is(tag, ServiceQueries::PATH_GET_NEW_QUESTION)) {
            showSystemErrorAndBackToMenu(LOST_CONNECTION);
        } else if (!muted) {
            popUp("Network Error", LOST_CONNECTION);
        }
        return false;
    }
    // Any other code, completed or not.
    if (!muted) {
        engine::log("unknown error");
        popUp("Information", "Unknown Error");
    }
    return false;
}

void GameBaseLayer::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // Closed before any check, so that none of the early returns below leaves the indicator up.
    closeLoadingIndicator();
    // After this the response and its request are known not to be null, which the tag lookup at
    // the end relies on.
    if (!validateHttpResponse(response)) return;
    const std::string body = response->getResponseDataString();
    engine::logAt(engine::LogLevel::DEBUG, "response data : %s", body.c_str());
    ResponseData answer;
    if (!CJsonSerializer::Deserialize(&answer, body)) {
        // Reported even for a muted endpoint: the service answered, but not in its envelope.
        showPopUpMessage("Information", "System Error", nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    routeParsedResponse(response->getHttpRequest()->getTag(), answer);
}

// The order, once the envelope parsed: maintenance first (nothing else can be done while the
// service is down), then a required update (this build may not read the answer right), then the
// status. Both notices show on every endpoint, muted ones included: they are not errors of that
// request but what the service tells the player.
void GameBaseLayer::routeParsedResponse(const std::string& tag, const ResponseData& response) {
    if (response.isMaintainance()) {
        const std::string message = response.getMaintainanceMessage();
        showPopUpMessage("Information", message.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    if (response.isNeedForceUpdate()) {
        showForceUpdateMessage(response.getDisplayErrorMessage().c_str(),
                               response.getForceUpdateAppLink().c_str());
        return;
    }
    if (response.isSuccess()) {
        callSuccessHandler(tag, response.getDataContent());
        return;
    }
    // Muting starts to count here: maintenance, forced updates and successes have already been
    // handled above.
    if (GlobalConstant::checkIsMuteApi(tag.c_str())) return;
    const std::string& message = response.getErrorMessage();
    // Code 1 shows the service's message and leaves for the menu, code 2 shows it and stays on the
    // scene. Any other code drops the service's text for a fixed one and leaves too.
    switch (response.getErrorCode()) {
        case 1:
            showSystemErrorAndBackToMenu(message.c_str());
            break;
        case 2:
            showPopUpMessage("Information", message.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
            break;
        default:
            showSystemErrorAndBackToMenu("Unknown Error");
            break;
    }
}

void GameBaseLayer::callSuccessHandler(const std::string& tag, const std::string& data) {
    // A tag that matches none of the four paths is ignored without a message, so a new endpoint
    // needs its own branch here.
    if (is(tag, ServiceQueries::PATH_CHECK_DAILY_BONUS)) {
        onSuccessGetDailyBonus(data);
    } else if (is(tag, ServiceQueries::PATH_UPDATE_REMOTE_TOKEN)) {
        onSuccessUpdateRemoteToken();
    } else if (is(tag, ServiceQueries::PATH_CHECK_INSTALL_APPS)) {
        onReceivedInstallAppLink(data.c_str());
    } else if (is(tag, ServiceQueries::PATH_GET_NEW_QUESTION)) {
        onSuccessGetNewQuestionInfo(data);
    }
}

void GameBaseLayer::showForceUpdateMessage(const char* message, const char* link) {
    // Copied into a member because the pointer belongs to the caller's answer, which is gone by
    // the time the player presses Download.
    _forceUpdateLink = link ? link : "";
    const char* text =
        GameUtils::isNullOrEmptyString(message) ? "You need update latest version to continue." : message;
    showPopUpMessage("Update New Version", text, this,
                     engine::CallFunc::create([this] { forceUpdateVersion(); }), "Download", nullptr,
                     nullptr);
}

// The daily bonus: the service decides whether one is due; the game credits what it grants.
void GameBaseLayer::onSuccessGetDailyBonus(const std::string& data) {
    GlobalConstant::lastCheckDailyBonus = engine::Clock::nowSeconds();
    Json::Value root;
    if (data.empty() || !CJsonSerializer::Parse(data, root)) return;
    const int reward = JsonRead::asInt(root, "reward");
    const std::string message = JsonRead::asString(root, "message");
    // Gems change what a game can buy: a credit that lands during play waits for the game's end,
    // which its replay also reaches without it. Unanswered until then, the claim is asked again
    // (and granted once) if the program stops first.
    engine::RefPtr<GameBaseLayer> self(this);
    replay::Recorder::shared().runOutsideGame(
        [self, reward, message] { self->creditDailyBonus(reward, message); });
}

void GameBaseLayer::creditDailyBonus(int reward, const std::string& message) {
    if (reward > 0) GameUtils::creditGems(reward);
    DailyBonusClaim::answered(DailyBonusClaim::sharedStore());  // after the credit is saved
    if (reward <= 0) return;
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_BONUS);
    const std::string text =
        message.empty() ? format("Congratuations, You have got +%i Dimorphodon coin!", reward) : message;
    showPopUpMessage("Daily Bonus", text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
}
