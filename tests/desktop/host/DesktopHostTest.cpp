/*
 * Drives the desktop host through NativeHelper, the calls the game itself makes, and checks the
 * events that come back in heard and the files left in the data directory. A request is not
 * answered inside the call: its event arrives when runFrames runs the next frame, so tests look at
 * heard before and after it. Startup information is the exception and is raised at once. Starting
 * the host again with the same config stands for another run of the program, which must find what
 * the earlier one kept.
 */
#include <json/json.h>

#include <fstream>

#include "HostTestSupport.h"
#include "desktop/host/DataFiles.h"
#include "desktop/host/RemoteConfig.h"
#include "engine/bridge/HostBridge.h"
#include "game/host/NativeHelper.h"
#include "game/protection/SaveData.h"

namespace desktop::testing {
namespace {

using Events = std::vector<HeardEvent>;

// Malformed text makes the stream operator throw, which fails the test, so callers need no check
// of their own.
Json::Value parsed(const std::string& text) {
    Json::Value root;
    std::istringstream in(text);
    in >> root;
    return root;
}

// Makes the parent directories first, because an output stream does not create them. The stream is
// a temporary, closed at the end of its statement, so the host can read the full text right after.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST_F(HostTest, EveryHostMethodOfTheGameIsThere) {
    startHost();
    // The signatures are in JNI form and are part of the lookup: (IF)V takes an int and a float
    // and returns nothing, Z is a boolean and J a long.
    const std::vector<std::pair<const char*, const char*>> methods = {
        {"getDeviceID", "()Ljava/lang/String;"},
        {"openURL", "(Ljava/lang/String;)V"},
        {"showRateApp", "(Ljava/lang/String;)V"},
        {"shareAppLinkOnFaceBook", "()V"},
        {"postToTwitter", "(Ljava/lang/String;)V"},
        {"shareNow", "(Ljava/lang/String;)V"},
        {"requestGetGameData", "(Ljava/lang/String;)V"},
        {"saveRemoteToken", "()V"},
        {"saveStringValueForKey", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"saveEncryptGameData", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"loadImageFromUrl", "(Ljava/lang/String;)V"},
        {"requestRemoteConfig", "()V"},
        {"setShowAdsPosition", "(Z)V"},
        {"showInterstitialAds", "()V"},
        {"checkForInterstitialShowStatus", "(Z)V"},
        {"showRewardedVideo", "()V"},
        {"submitScore", "(IF)V"},
        {"showLeaderBoard", "(I)V"},
        {"logFirebaseAnalyticsEvent", "(Ljava/lang/String;Ljava/lang/String;J)V"},
        {"logInToGamePlayServices", "()V"},
    };
    for (const auto& [name, signature] : methods) {
        EXPECT_TRUE(engine::HostBridge::shared().hasMethod(NativeHelper::HOST_CLASS, name, signature))
            << name;
    }
}

TEST_F(HostTest, SavedGameDataComesBackAsEventOneAtTheNextFrame) {
    startHost();
    const std::string saved = GameUtils::blowFishEncrypt(GameUtils::makeSavePlainText(42));
    NativeHelper::saveEncryptGameData("data", saved.c_str());
    NativeHelper::requestGetGameData("data");
    EXPECT_TRUE(heard.empty()) << "answered inside the game's call";
    runFrames(1);
    // The text must come back exactly as saved, still enciphered.
    EXPECT_EQ(heard, (Events{{RECEIVED_GAME_DATA, saved}}));

    // Another run on the same data directory reads what the first one saved.
    heard.clear();
    // A second host on the unchanged config must take the value from disk.
    startHost();
    NativeHelper::requestGetGameData("data");
    runFrames(1);
    EXPECT_EQ(heard, (Events{{RECEIVED_GAME_DATA, saved}}));
}

TEST_F(HostTest, NothingSavedAnswersAnEmptyText) {
    startHost();
    NativeHelper::requestGetGameData("data");
    runFrames(1);
    // The payload is an empty text, not a missing one, so the event still carries something to
    // load.
    EXPECT_EQ(heard, (Events{{RECEIVED_GAME_DATA, ""}}));
}

TEST_F(HostTest, SavingDoesNotAnswer) {
    // An answer to a save would make the loading scene load (and reset) the save again.
    startHost();
    NativeHelper::saveEncryptGameData("data", "x");
    NativeHelper::saveStringValueForKey("other", "y");
    // An answer would be due at the first frame; the second leaves room for a late one.
    runFrames(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(HostTest, TheStoreKeepsEachKeyApartAndInsideItsDirectory) {
    startHost();
    // Keys that would leave the directory, need a subdirectory or have no file name if used as
    // paths. The pair %2E%2E and .. would share one file if dots were percent-encoded but the
    // percent sign itself was not.
    const std::vector<std::pair<std::string, std::string>> saved = {
        {"data", "save"}, {"../escape", "a"}, {"a/b", "b"}, {"", "empty key"}, {"%2E%2E", "c"}, {"..", "d"}};
    // Saves all the values before asking for the first, so a key that overwrites another shows up
    // as a wrong answer. The answers must come in the order of the requests.
    for (const auto& [key, value] : saved) NativeHelper::saveStringValueForKey(key.c_str(), value.c_str());
    for (const auto& [key, value] : saved) NativeHelper::requestGetGameData(key.c_str());
    runFrames(1);

    Events expected;
    for (const auto& [key, value] : saved) expected.push_back({RECEIVED_GAME_DATA, value});
    EXPECT_EQ(heard, expected);
    const std::filesystem::path store = dataFile(DesktopHost::kStoreDirectory);
    for (const auto& entry : std::filesystem::directory_iterator(config.dataDir)) {
        const std::string name = entry.path().filename().string();
        // A key that escaped the store would leave its file here, one level up, where just
        // directories and the device identity are expected.
        EXPECT_TRUE(entry.is_directory() || name.rfind("device-id", 0) == 0) << "stray file " << name;
    }
    // One entry for each of the six keys: none were merged and none are missing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store), {}), 6);
}

TEST_F(HostTest, InterstitialsAreNeverReady) {
    startHost();
    NativeHelper::checkForInterstitialShowStatus(true);
    NativeHelper::checkForInterstitialShowStatus(false);
    NativeHelper::showInterstitialAds();
    NativeHelper::setShowAdsPosition(true);
    runFrames(1);
    // Four calls but two events: the status check answers for true and for false alike, while
    // showing an ad and setting the position stay silent.
    EXPECT_EQ(heard, (Events{{NOT_READY_SHOW_INTERSTITIAL, std::nullopt},
                             {NOT_READY_SHOW_INTERSTITIAL, std::nullopt}}));
}

TEST_F(HostTest, LogInAnswersEighteenAndKeepsTheProfile) {
    startHost();
    NativeHelper::logInToGamePlayServices();
    EXPECT_TRUE(heard.empty());
    runFrames(1);
    // The answer is the event alone, with no payload; the player's identity goes to the profile
    // file read next.
    EXPECT_EQ(heard, (Events{{SUCCESS_AUTHENTICATE_PLAYER, std::nullopt}}));
    const Json::Value profile = parsed(*readTextFile(dataFile(DesktopHost::kProfileFile)));
    EXPECT_TRUE(isUuid(profile["playerId"].asString()));
}

TEST_F(HostTest, TheDeviceIdIsMadeOnceAndKept) {
    startHost();
    const std::string first = NativeHelper::getDeviceID();
    EXPECT_TRUE(isUuid(first)) << first;

    // NativeHelper keeps the identity in a static field. Without clearing it, the next call could
    // return the remembered text and say nothing about what the new host read from disk.
    NativeHelper::_strDeviceId.clear();
    startHost();
    EXPECT_EQ(NativeHelper::getDeviceID(), first);

    // A damaged identity file is replaced by a fresh identity, not handed to the game.
    writeFile(dataFile(DesktopHost::kDeviceIdFile), "garbage\n");
    NativeHelper::_strDeviceId.clear();
    startHost();
    const std::string replaced = NativeHelper::getDeviceID();
    EXPECT_TRUE(isUuid(replaced));
    EXPECT_NE(replaced, first);

    // Another data directory is another device.
    config.dataDir += "-other";
    NativeHelper::_strDeviceId.clear();
    startHost();
    EXPECT_NE(NativeHelper::getDeviceID(), replaced);
    // The config now names the second directory, so this removes that one.
    std::filesystem::remove_all(config.dataDir);
}

TEST_F(HostTest, RemoteConfigRaisesSettingsThenPromotedApps) {
    startHost();
    NativeHelper::requestRemoteConfig();
    EXPECT_TRUE(heard.empty());
    runFrames(1);
    // Both events arrive in the same frame, settings first.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].id, RECEIVED_GAME_SETTINGS);
    EXPECT_EQ(heard[1].id, RECEIVED_PROMOTION_APPS);
    EXPECT_TRUE(parsed(*heard[0].payload)["interstitialAdCounter"].isInt());
    const Json::Value apps = parsed(*heard[1].payload);
    EXPECT_TRUE(apps["baseUrl"].isString());
    ASSERT_TRUE(apps["listApps"].isArray());
    EXPECT_GT(apps["listApps"].size(), 0u);
}

TEST_F(HostTest, TheConfigDirectoryOverridesTheRemoteConfigPartByPart) {
    const std::string file = config.configDir + "/" + kRemoteConfigFile;
    // One content of the config file and what should come of it, each part judged by itself.
    struct Case {
        const char* what;
        std::string text;
        int counter;  // -1: the bundled one
        size_t apps;  // SIZE_MAX: the bundled list
    };
    const size_t bundled = SIZE_MAX;
    // A usable part replaces its bundled counterpart even if the other is missing or has the wrong
    // type: with gameSettings as an array, the counter stays bundled but the list of apps is still
    // the empty one. Text that is not JSON changes neither.
    const std::vector<Case> cases = {
        {"both parts",
         R"({"gameSettings":{"interstitialAdCounter":7},"promotionApps":{"baseUrl":"","listApps":[]}})", 7,
         0},
        {"settings only", R"({"gameSettings":{"interstitialAdCounter":2}})", 2, bundled},
        {"a part of the wrong type", R"({"gameSettings":[1],"promotionApps":{"listApps":[]}})", -1, 0},
        {"not JSON", "{ interstitialAdCounter: ", -1, bundled},
    };
    // Built without an override text, this gives the exact payloads to expect wherever a part
    // falls back.
    const RemoteConfig defaults = RemoteConfig::fromTexts(bundledRemoteConfig(), nullptr);
    // Started once, before the file exists: each request must read the file anew, or the later
    // cases would see an old configuration.
    startHost();
    for (const Case& c : cases) {
        writeFile(file, c.text);
        heard.clear();
        NativeHelper::requestRemoteConfig();
        runFrames(1);
        ASSERT_EQ(heard.size(), 2u) << c.what;
        const Json::Value settings = parsed(*heard[0].payload);
        const Json::Value apps = parsed(*heard[1].payload);
        // A fallback is compared as whole text, an override just by the value its case sets.
        if (c.counter < 0) {
            EXPECT_EQ(*heard[0].payload, defaults.gameSettings) << c.what;
        } else {
            EXPECT_EQ(settings["interstitialAdCounter"].asInt(), c.counter) << c.what;
        }
        if (c.apps == bundled) {
            EXPECT_EQ(*heard[1].payload, defaults.promotionApps) << c.what;
        } else {
            EXPECT_EQ(apps["listApps"].size(), c.apps) << c.what;
        }
    }
}

TEST_F(HostTest, StartupSendsTheDeviceDescriptionAndAKeptToken) {
    DesktopHost& first = startHost();
    first.sendStartupInfo();
    // No frame has run yet, so the token event is raised inside sendStartupInfo itself.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].id, RECEIVED_REMOTE_TOKEN);
    const std::string token = *heard[0].payload;
    EXPECT_EQ(token.size(), 64u);

    const Json::Value device = parsed(first.deviceDescription());
    // The description must carry the same identity that the game gets when it asks.
    EXPECT_EQ(device["UID"].asString(), NativeHelper::getDeviceID());
    EXPECT_EQ(device["platform"].asString(), "linux");

    heard.clear();
    startHost().sendStartupInfo();
    // The second run sends the token of the first, so it was stored and not made again.
    EXPECT_EQ(heard, (Events{{RECEIVED_REMOTE_TOKEN, token}}));

    // The game's "token accepted" is kept as the registered token.
    NativeHelper::saveRemoteToken();
    EXPECT_EQ(readTextFile(dataFile(DesktopHost::kRegisteredTokenFile)), token);
}

TEST_F(HostTest, UninstallsItselfWhenDestroyed) {
    startHost();
    host.reset();
    // The bridge outlives the host, so the destructor must take its methods out; a leftover entry
    // would lead to an object that is gone.
    EXPECT_FALSE(engine::HostBridge::shared().hasMethod(NativeHelper::HOST_CLASS, "getDeviceID",
                                                        "()Ljava/lang/String;"));
    NativeHelper::requestGetGameData("data");  // a no-op now, not a call into a dead host
    runFrames(1);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace desktop::testing
