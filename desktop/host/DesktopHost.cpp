/*
 * Answers the game's calls to its host class on the desktop. createBackend maps each method name
 * and signature to a handler, install puts that table into the engine's bridge, and a handler
 * works on files, overlays or the web service and replies, where a reply is due, by posting a host
 * event. Startup info follows installation and also starts ranked play when a service is
 * available. Service answers may come late, so their callbacks hold a weak pointer to _alive and
 * do nothing once the host is gone. The destructor takes back every hook that points at this
 * object.
 */
#include "desktop/host/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "desktop/host/DataFiles.h"
#include "desktop/host/DeviceDescription.h"
#include "desktop/host/HostAnswers.h"
#include "desktop/host/ImageDownloads.h"
#include "desktop/host/LeaderboardOverlay.h"
#include "desktop/host/Overlay.h"
#include "desktop/host/PlayerSignIn.h"
#include "desktop/host/RankedPlay.h"
#include "desktop/host/RemoteConfig.h"
#include "desktop/host/SavedBalance.h"
#include "desktop/host/ServiceCalls.h"
#include "desktop/host/SignInDialog.h"
#include "engine/bridge/HostBridge.h"
#include "engine/bridge/RegistryHostBackend.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/GameManager.h"
#include "game/app/GameUtils.h"
#include "game/host/NativeCall.h"
#include "game/host/NativeHelper.h"
#include "game/protection/SaveData.h"
#include "game/replay/PlayHost.h"
#include "game/scenes/base/GameEventId.h"

namespace desktop {
namespace {

using engine::HostValue;
using Args = std::vector<HostValue>;

// Method descriptors in JNI form: the argument types stand in the parentheses and V means nothing
// is returned. The spelling must match the descriptor the game calls with, character for
// character.
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

// The bridge has checked the arguments against the descriptor before a handler runs.
const std::string& text(const Args& args, size_t i) {
    // std::get throws when the value holds another type, and the index is not checked, so a
    // handler may read only what its descriptor in the table declares.
    return std::get<std::string>(args[i]);
}

// Runs while the first member is being initialised, so the directory has been made and tidied
// before any later member builds a path in it. A directory that cannot be made is logged and the
// run goes on.
DesktopHostConfig withDataDir(DesktopHostConfig config) {
    if (config.dataDir.empty()) config.dataDir = DesktopHostConfig::fromEnvironment().dataDir;
    ensurePrivateDirectory(config.dataDir);
    // A run that died mid-write left its temporary beside the file it meant to replace; the
    // file itself is whole (the old content), and the temporary is never read.
    engine::FileUtils::removeLeftoverTemporaries(config.dataDir);
    engine::FileUtils::removeLeftoverTemporaries(joinPath(config.dataDir, DesktopHost::kStoreDirectory));
    return config;
}

// Made once per data directory and kept; a damaged file is replaced.
std::string keptDeviceId(const std::string& path) {
    return keepOrMake(path, isUuid, makeUuid);
}

// The form of a push token: 64 lower-case hexadecimal digits, which is what randomHex(32) yields
// at two digits a byte.
bool isToken(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Compares names without regard to case, so "Ann" and "ann" are one player. Sizes are compared
// first because this form of std::equal would read past a shorter second text; the casts are there
// because tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr float kTicketCheckSeconds = 30;
// The timer is scheduled and unscheduled by this key together with the host pointer; both calls
// must use the same pair.
constexpr const char* kTicketCheckKey = "desktop-host-tickets";
constexpr const char* kOfflineNote = "Offline: the records of this device";
constexpr const char* kLoadingNote = "Asking for the global boards...";

}  // namespace

// The initialisers depend on the order in which the class declares its members: _config comes
// first because dataPath reads it, and _service, _account and _deviceId come before the sign-in
// object that is built from them. Moving a declaration in the header can therefore make one of
// these read a member that does not exist yet.
DesktopHost::DesktopHost(DesktopHostConfig config, std::unique_ptr<DesktopSystem> system,
                         std::unique_ptr<ServiceCalls> service)
    : _config(withDataDir(std::move(config))),
      _system(std::move(system)),
      _deviceId(keptDeviceId(dataPath(kDeviceIdFile))),
      _store(dataPath(kStoreDirectory)),
      _leaderboard(dataPath(kLeaderboardFile)),
      _analytics(dataPath(kAnalyticsFile)),
      _profile(dataPath(kProfileFile)),
      _rewardedVideo(_config.rewardedVideo, _config.rewardAmount, _config.sponsorCardSeconds),
      _sharing(*_system, GameManager::STR_SHARE_FACEBOOK_LINK),
      _service(service ? std::move(service) : makeHttpServiceCalls(GameUtils::getApiBaseUrl)),
      _account(dataPath(kPlayerFile)),
      _signIn(std::make_unique<PlayerSignIn>(*_service, _account, _deviceId)) {
    // Records and settings are saves too: a failed write of them is told like a failed save.
    engine::SettingsStore::shared().setFlushObserver(
        [this](bool written) { _saveFailureNotice.report(written); });
}

// Global hooks are released only while they still point here: if someone has since installed
// another play host or backend, that one stays. The timer and the flush observer capture this
// host, so they must be gone before its members are destroyed.
DesktopHost::~DesktopHost() {
    *_alive = false;
    if (_ranked && replay::playHost() == _ranked.get()) replay::setPlayHost(nullptr);
    if (_ranked) engine::Director::getInstance()->getScheduler()->unschedule(kTicketCheckKey, this);
    engine::SettingsStore::shared().setFlushObserver(nullptr);
    engine::HostBridge& bridge = engine::HostBridge::shared();
    if (_installed && bridge.getBackend() == _installed) bridge.setBackend(nullptr);
}

std::string DesktopHost::dataPath(const char* name) const {
    return joinPath(_config.dataDir, name);
}

void DesktopHost::install() {
    std::unique_ptr<engine::RegistryHostBackend> backend = createBackend();
    // The bridge takes ownership of the backend; this plain pointer is kept only so that the
    // destructor can tell whether the installed one is still ours.
    _installed = backend.get();
    engine::HostBridge::shared().setBackend(std::move(backend));
}

// Every handler that captures the host does so by plain pointer, so a backend from here must not
// be called after the host is destroyed. The destructor removes only what install() put in place;
// a caller that installs its own backend has to remove it as well.
std::unique_ptr<engine::RegistryHostBackend> DesktopHost::createBackend() {
    struct Method {
        const char* name;
        const char* signature;
        std::function<HostValue(const Args&)> handler;
    };
    // Wraps a handler that returns nothing so that it fits the table's type; the empty HostValue
    // stands for a void result.
    auto noAnswer = [](std::function<void(const Args&)> run) {
        return [run = std::move(run)](const Args& args) -> HostValue {
            run(args);
            return {};
        };
    };
    const std::vector<Method> methods = {
        {"getDeviceID", "()Ljava/lang/String;", [this](const Args&) -> HostValue { return _deviceId; }},
        {"openURL", kText, noAnswer([this](const Args& a) { _sharing.openUrl(text(a, 0)); })},
        {"showRateApp", kText, noAnswer([this](const Args&) { _sharing.rateApp(); })},
        {"shareAppLinkOnFaceBook", "()V", noAnswer([this](const Args&) { _sharing.shareAppLink(); })},
        {"postToTwitter", kText, noAnswer([this](const Args& a) { _sharing.shareText(text(a, 0)); })},
        {"shareNow", kText, noAnswer([this](const Args& a) { _sharing.shareText(text(a, 0)); })},
        {"requestGetGameData", kText, noAnswer([this](const Args& a) { answerGameData(text(a, 0)); })},
        {"saveRemoteToken", "()V", noAnswer([this](const Args&) { keepRegisteredToken(); })},
        {"saveStringValueForKey", kTwoTexts,
         noAnswer([this](const Args& a) { saveText(text(a, 0), text(a, 1)); })},
        {"saveEncryptGameData", kTwoTexts,
         noAnswer([this](const Args& a) { saveText(text(a, 0), text(a, 1)); })},
        {"loadImageFromUrl", kText, noAnswer([](const Args& a) { downloadImage(text(a, 0)); })},
        {"requestRemoteConfig", "()V", noAnswer([this](const Args&) { answerRemoteConfig(); })},
        // No advertising on the desktop: never ready, and nothing to place or show.
        {"setShowAdsPosition", "(Z)V", noAnswer([](const Args&) {})},
        {"showInterstitialAds", "()V", noAnswer([](const Args&) {})},
        {"checkForInterstitialShowStatus", "(Z)V",
         noAnswer([](const Args&) { postHostEvent(NOT_READY_SHOW_INTERSTITIAL); })},
        {"showRewardedVideo", "()V", noAnswer([this](const Args&) { _rewardedVideo.show(); })},
        {"submitScore", "(IF)V", noAnswer([this](const Args& a) {
             _leaderboard.submit(std::get<int32_t>(a[0]), std::get<float>(a[1]));
         })},
        {"showLeaderBoard", "(I)V",
         noAnswer([this](const Args& a) { showLeaderboard(std::get<int32_t>(a[0])); })},
        {"logFirebaseAnalyticsEvent", "(Ljava/lang/String;Ljava/lang/String;J)V",
         noAnswer(
             [this](const Args& a) { _analytics.log(text(a, 0), text(a, 1), std::get<int64_t>(a[2])); })},
        {"logInToGamePlayServices", "()V", noAnswer([this](const Args&) { signIn(); })},
    };
    auto backend = std::make_unique<engine::RegistryHostBackend>();
    for (const Method& method : methods) {
        backend->registerMethod(NativeHelper::HOST_CLASS, method.name, method.signature, method.handler);
    }
    return backend;
}

// Read or made on first use, then kept in memory, so the whole run reports one token even if its
// file could not be written.
const std::string& DesktopHost::pushToken() {
    if (_pushToken.empty())
        _pushToken = keepOrMake(dataPath(kPushTokenFile), isToken, [] { return randomHex(32); });
    return _pushToken;
}

std::string DesktopHost::deviceDescription() const {
    return describeDevice(gatherDeviceFacts(_deviceId, _config.appVersion, _config.buildVersion));
}

void DesktopHost::sendStartupInfo() {
    NativeCall::UpdateDeviceInfo(deviceDescription().c_str());
    raiseHostEvent({RECEIVED_REMOTE_TOKEN, pushToken()});
    startRankedPlay();
}

void DesktopHost::startRankedPlay() {
    // The second test makes a repeated call harmless: there is one RankedPlay and one timer for
    // each host.
    if (!_service->available() || _ranked) return;
    // Token and name are passed as functions rather than values, so a sign-in that happens later
    // is seen without rebuilding this object.
    _ranked = std::make_unique<RankedPlay>(
        *_service, _deviceId, dataPath(kOutboxDirectory), [this] { return _account.token(); },
        [this] { return _account.name(); });
    replay::setPlayHost(_ranked.get());
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { _ranked->renewStale(); }, this,
                                                              kTicketCheckSeconds, false, kTicketCheckKey);
    const std::string& name = _config.playerName;
    // Nothing needs waiting for when no name was given, or when the stored account already belongs
    // to that name, ignoring case. Only a name that was asked for is reported to the game as
    // authenticated.
    if (name.empty() || (_account.signedIn() && sameName(name, _account.name()))) {
        if (!name.empty()) postHostEvent(SUCCESS_AUTHENTICATE_PLAYER);
        _ranked->start();
        return;
    }
    // Tickets bind the player who asks: they wait for the sign-in.
    _ranked->sendOutbox();
    signInAs(name);
}

void DesktopHost::signInAs(const std::string& name) {
    std::weak_ptr<bool> alive = _alive;
    _signIn->signIn(name, [this, alive, name](PlayerSignIn::Outcome outcome, const std::string& message) {
        if (alive.expired()) return;
        if (outcome == PlayerSignIn::Outcome::SIGNED_IN) {
            engine::logAt(engine::LogLevel::INFO, "desktop host: signed in as '%s'", _account.name().c_str());
            postHostEvent(SUCCESS_AUTHENTICATE_PLAYER);
        } else {
            engine::log("desktop host: cannot sign in as '%s': %s", engine::printable(name).c_str(),
                        message.c_str());
        }
        // Runs after a refusal too: a failed sign-in must not keep ranked play from starting.
        if (_ranked) _ranked->start();
    });
}

// Loads first and sets a damaged file aside afterwards, so the event still carries whatever text
// was read. Only the balance key is examined; holds() tells a save that exists but cannot be
// loaded, which counts as damaged, from one that was never made.
void DesktopHost::answerGameData(const std::string& key) {
    // Nothing saved yet is an empty text: the game then starts a new save.
    const std::optional<std::string> stored = _store.load(key);
    if (key == GameUtils::SAVE_DATA_KEY && _store.holds(key) && !(stored && isReadableSavedBalance(*stored)))
        keepDamagedBalance();
    postHostEvent(RECEIVED_GAME_DATA, stored.value_or(""));
}

// The game answers an unreadable balance with a new one saved over it at once; the old file is
// kept for whoever wants to look into it, and the player learns that only the balance is lost.
void DesktopHost::keepDamagedBalance() {
    const std::string path = _store.pathForKey(GameUtils::SAVE_DATA_KEY);
    if (_store.keepAside(GameUtils::SAVE_DATA_KEY)) {
        engine::log(
            "desktop host: the saved balance '%s' is damaged; kept aside as '%s.damaged', the balance "
            "starts again (records and settings are kept)",
            path.c_str(), path.c_str());
    } else {
        engine::log("desktop host: the saved balance '%s' is damaged; the balance starts again",
                    path.c_str());
    }
    // The player is told in both cases, whether or not the damaged file could be kept.
    _lostBalanceNotice.tell();
}

void DesktopHost::saveText(const std::string& key, const std::string& text) {
    // A failed save leaves the previous one in place; the player must still learn of it.
    _saveFailureNotice.report(_store.save(key, text));
}

void DesktopHost::answerRemoteConfig() {
    // Loaded again on each request, so changed files in the configuration directory take effect
    // without a restart.
    const RemoteConfig config = RemoteConfig::load(_config.configDir);
    postHostEvents(
        {{RECEIVED_GAME_SETTINGS, config.gameSettings}, {RECEIVED_PROMOTION_APPS, config.promotionApps}});
}

// Shows the device's records at once, with a note saying whether global boards are on their way,
// and only then asks the service. showGlobalBoards relies on that order, since it replaces an
// overlay that is still open and does not open one itself.
void DesktopHost::showLeaderboard(int board) {
    if (!Leaderboard::isKnownBoard(board)) {
        engine::log("desktop host: there is no leaderboard %d", board);
        return;
    }
    // Both boards show whichever the game asked for.
    const bool online = _service->available();
    showBoards(
        localBoards(_leaderboard, LeaderboardOverlay::kShownEntries, online ? kLoadingNote : kOfflineNote));
    if (online) showGlobalBoards();
}

void DesktopHost::showBoards(const BoardsView& view) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // A second request replaces the overlay rather than stacking another.
    if (engine::Node* shown = scene->getChildByName(LeaderboardOverlay::kName)) shown->removeFromParent();
    if (LeaderboardOverlay* overlay = LeaderboardOverlay::create(view))
        overlay::addToRunningScene(overlay, overlay::kModalZOrder);
}

// The device's records stay up until both boards have come; a player who closed them meanwhile
// does not get them back.
void DesktopHost::showGlobalBoards() {
    struct Asked {
        BoardsView view;
        int answered = 0;
        bool failed = false;
    };
    // Shared by both callbacks, which may run in either order. The boards are sized beforehand so
    // that each answer goes to its own index, whichever comes first.
    auto asked = std::make_shared<Asked>();
    asked->view.rowsPerBoard = LeaderboardOverlay::kShownGlobalEntries;
    asked->view.boards.resize(2);
    // Each request takes a new number. If the player asks again while number 4 is pending, the
    // counter becomes 5 and both answers to 4 are ignored.
    const uint64_t request = ++_boardsAsked;
    std::weak_ptr<bool> alive = _alive;
    for (int board : {0, 1}) {
        ServiceRequest call;
        call.path = "/leaderboard";
        call.fields = {{"board", std::to_string(board)},
                       {"limit", std::to_string(LeaderboardOverlay::kShownGlobalEntries)},
                       {"device", _deviceId}};
        _service->send(call, [this, alive, asked, board, request](const ServiceAnswer& answer) {
            // The lifetime test has to come first: _boardsAsked belongs to the host and may not be
            // read once it is gone.
            if (alive.expired() || request != _boardsAsked) return;
            const bool read = answer.succeeded() &&
                              readGlobalBoard(board, answer.data, LeaderboardOverlay::kShownGlobalEntries,
                                              asked->view.boards[static_cast<size_t>(board)]);
            // One bad board spoils the pair. If board 0 is read and board 1 is not, the device's
            // records are shown with the offline note rather than a half-filled screen.
            asked->failed = asked->failed || !read;
            // The first answer stops here; the second brings the count to 2 and goes on to show
            // the result.
            if (++asked->answered < 2) return;
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            if (!scene || !scene->getChildByName(LeaderboardOverlay::kName)) return;
            if (asked->failed) {
                engine::logAt(engine::LogLevel::INFO, "desktop host: no global boards (HTTP %ld)",
                              answer.httpStatus);
                showBoards(localBoards(_leaderboard, LeaderboardOverlay::kShownEntries, kOfflineNote));
            } else {
                showBoards(asked->view);
            }
        });
    }
}

// Without a service there is nobody to sign in to: the local profile stands in, as it always did.
void DesktopHost::signIn() {
    if (!_service->available()) {
        if (_profile.signIn()) postHostEvent(SUCCESS_AUTHENTICATE_PLAYER);
        return;
    }
    // A stored account is enough: the game is told at once and no dialog appears.
    if (_account.signedIn()) {
        postHostEvent(SUCCESS_AUTHENTICATE_PLAYER);
        return;
    }
    askForName();
}

void DesktopHost::askForName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByName(SignInDialog::kName)) return;  // nowhere to ask, or asking already
    std::weak_ptr<bool> alive = _alive;
    SignInDialog* dialog = SignInDialog::create(
        [this, alive](const std::string& name) {
            if (!alive.expired()) answerName(name);
        },
        {});
    if (dialog) overlay::addToRunningScene(dialog, overlay::kModalZOrder);
}

// A name the service does not take is told in the dialog, which stays for another try.
void DesktopHost::answerName(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The reference keeps the dialog alive until the answer arrives, even if the player closes it
    // or the scene changes. The cast gives null when the node of that name is of another type.
    engine::RefPtr<SignInDialog> dialog =
        scene ? dynamic_cast<SignInDialog*>(scene->getChildByName(SignInDialog::kName)) : nullptr;
    // While one sign-in is under way a further name is ignored, so a second press starts nothing.
    if (!dialog || _signIn->busy()) return;
    dialog->tell("Signing in...");
    std::weak_ptr<bool> alive = _alive;
    _signIn->signIn(name, [this, alive, dialog](PlayerSignIn::Outcome outcome, const std::string& message) {
        if (alive.expired()) return;
        if (outcome != PlayerSignIn::Outcome::SIGNED_IN) {
            dialog->tell(message);
            return;
        }
        // No parent means the dialog has already left the scene, so there is nothing to close; the
        // sign-in counts all the same.
        if (dialog->getParent()) dialog->close();
        engine::logAt(engine::LogLevel::INFO, "desktop host: signed in as '%s'", _account.name().c_str());
        postHostEvent(SUCCESS_AUTHENTICATE_PLAYER);
        // Tickets obtained before now were asked for without this player, so new ones are fetched.
        if (_ranked) _ranked->renewTickets();
    });
}

// Writes the current token to a file of its own, apart from the one pushToken() reads, so the two
// can be compared. A failure is only logged, and the game is not told.
void DesktopHost::keepRegisteredToken() {
    if (!writeTextFile(dataPath(kRegisteredTokenFile), pushToken()))
        engine::log("desktop host: cannot record the registered push token");
}

}  // namespace desktop
