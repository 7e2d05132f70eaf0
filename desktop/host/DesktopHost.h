#pragma once

#include <memory>
#include <string>

#include "desktop/host/Analytics.h"
#include "desktop/host/BoardsView.h"
#include "desktop/host/DesktopHostConfig.h"
#include "desktop/host/DesktopSystem.h"
#include "desktop/host/Leaderboard.h"
#include "desktop/host/LostBalanceNotice.h"
#include "desktop/host/PlayerAccount.h"
#include "desktop/host/PlayerProfile.h"
#include "desktop/host/RewardedVideo.h"
#include "desktop/host/SaveFailureNotice.h"
#include "desktop/host/SaveStore.h"
#include "desktop/host/ServiceCalls.h"
#include "desktop/host/Sharing.h"

namespace engine {
class HostBackend;
class RegistryHostBackend;
}  // namespace engine

namespace desktop {

class PlayerSignIn;
class RankedPlay;

// The in-process host of the desktop build: every static method the game calls on the phone's
// host class, answered with desktop means (files in the data directory, overlays on the running
// scene, the clipboard and the browser). Answers reach the game as host events on the main
// thread, posted to the next frame as a phone's host would send them.
//
// main() makes one, calls install() before the first scene runs, then sendStartupInfo(); the
// host must outlive the game's use of the bridge (its destructor uninstalls it).
class DesktopHost {
public:
    // `service` null: the web service at the game's API base URL, through the engine's HTTP client.
    DesktopHost(DesktopHostConfig config, std::unique_ptr<DesktopSystem> system,
                std::unique_ptr<ServiceCalls> service = nullptr);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Puts a backend with every method into the engine's host bridge.
    void install();
    // The same methods in a backend of their own (for a caller that installs it itself).
    std::unique_ptr<engine::RegistryHostBackend> createBackend();

    // The device description (UpdateDeviceInfo), then the push token (event 17); with a service,
    // ranked play starts (tickets, the outbox) and --player-name signs in.
    void sendStartupInfo();
    // Null without a service.
    RankedPlay* rankedPlay() const { return _ranked.get(); }
    const PlayerAccount& account() const { return _account; }

    const DesktopHostConfig& config() const { return _config; }
    const std::string& deviceId() const { return _deviceId; }
    const std::string& pushToken();
    std::string deviceDescription() const;

    static constexpr const char* kDeviceIdFile = "device-id";
    static constexpr const char* kPushTokenFile = "push-token";
    static constexpr const char* kRegisteredTokenFile = "push-token-registered";
    static constexpr const char* kStoreDirectory = "store";
    static constexpr const char* kLeaderboardFile = "leaderboard.json";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kProfileFile = "profile.json";
    static constexpr const char* kPlayerFile = "player.json";
    static constexpr const char* kOutboxDirectory = "outbox";

private:
    std::string dataPath(const char* name) const;
    void answerGameData(const std::string& key);
    void keepDamagedBalance();
    void saveText(const std::string& key, const std::string& text);
    void answerRemoteConfig();
    void showLeaderboard(int board);
    void signIn();
    void signInAs(const std::string& name);
    void askForName();
    void answerName(const std::string& name);
    void startRankedPlay();
    void showBoards(const BoardsView& view);
    void showGlobalBoards();
    void keepRegisteredToken();

    DesktopHostConfig _config;
    std::unique_ptr<DesktopSystem> _system;
    std::string _deviceId;
    std::string _pushToken;
    SaveStore _store;
    SaveFailureNotice _saveFailureNotice;
    LostBalanceNotice _lostBalanceNotice;
    Leaderboard _leaderboard;
    Analytics _analytics;
    PlayerProfile _profile;
    RewardedVideo _rewardedVideo;
    Sharing _sharing;
    std::unique_ptr<ServiceCalls> _service;
    PlayerAccount _account;
    std::unique_ptr<PlayerSignIn> _signIn;
    std::unique_ptr<RankedPlay> _ranked;
    uint64_t _boardsAsked = 0;  // the last leaderboard request: an older one's answers are dropped
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    const engine::HostBackend* _installed = nullptr;
};

}  // namespace desktop
