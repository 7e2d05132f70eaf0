#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>

#include "HostTestSupport.h"
#include "desktop/host/SaveFailureNotice.h"
#include "desktop/host/Toast.h"
#include "engine/label/Label.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SettingsStore.h"
#include "game/protection/SaveData.h"

// Saves that cannot reach the disk: the previous save stays whole, the player hears of it once,
// and a run that died mid-write leaves nothing that is ever read as the save.
namespace desktop::testing {
namespace {

using Events = std::vector<HeardEvent>;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save the game reads back: a balance of `gems`, enciphered.
std::string balance(int gems) {
    return GameUtils::blowFishEncrypt(GameUtils::makeSavePlainText(gems));
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tests run as root, where file modes stop no write, so each fault is one that binds root too.
// `apply` sets the fault on the store directory and gives what lifts it.
struct Fault {
    const char* name;
    std::function<std::function<void()>(const std::string& store)> apply;
};

// A full disk: past a few bytes every write fails (EFBIG rather than ENOSPC, the same to the
// writer), and the signal the kernel would send with it is ignored as a disk's error would be.
std::function<void()> fillTheDisk(const std::string&) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const rlimit tiny{4, saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    return [saved, handler] {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    };
}

// A store that cannot be opened: a plain file stands where its directory should be (the saves
// already made are moved out of the way, as on an unmounted drive, and come back with it).
std::function<void()> blockTheStore(const std::string& store) {
    std::filesystem::rename(store, store + ".away");
    std::ofstream(store) << "not a directory";
    return [store] {
        std::filesystem::remove(store);
        std::filesystem::rename(store + ".away", store);
    };
}

const Fault FAULTS[] = {{"full disk", fillTheDisk}, {"unusable store", blockTheStore}};

class SaveFault : public HostTest {
protected:
    std::string store() const { return dataFile(DesktopHost::kStoreDirectory); }
    std::string saveFile() const { return store() + "/data.txt"; }

    // Whether the save notice is on screen; takes it away so that the next look starts afresh.
    bool toldThePlayer() {
        auto* toast = dynamic_cast<engine::Label*>(scene->getChildByName(kToastName));
        if (!toast || toast->getString() != SaveFailureNotice::kText) return false;
        toast->removeFromParent();
        return true;
    }
    std::string answeredSave() {
        heard.clear();
        NativeHelper::requestGetGameData("data");
        runFrames(1);
        return heard.size() == 1 && heard[0].payload ? *heard[0].payload : "<no answer>";
    }
};

TEST_F(SaveFault, TheOldSaveStaysAndThePlayerIsToldOncePerSpellOfFailures) {
    for (const Fault& fault : FAULTS) {
        SCOPED_TRACE(fault.name);
        std::filesystem::remove_all(config.dataDir);
        startHost();
        NativeHelper::saveEncryptGameData("data", balance(1).c_str());
        ASSERT_EQ(contentOf(saveFile()), balance(1));
        EXPECT_FALSE(toldThePlayer());

        std::function<void()> lift = fault.apply(store());
        NativeHelper::saveEncryptGameData("data", balance(2).c_str());
        EXPECT_TRUE(toldThePlayer());
        // Every later failure, by either way of saving, stays quiet.
        NativeHelper::saveStringValueForKey("other", "a value");
        NativeHelper::saveEncryptGameData("data", balance(3).c_str());
        runFrames(150);
        EXPECT_FALSE(toldThePlayer());
        lift();

        EXPECT_EQ(contentOf(saveFile()), balance(1));
        EXPECT_EQ(answeredSave(), balance(1));
        EXPECT_EQ(namesIn(store()), std::vector<std::string>{"data.txt"}) << "a failed save left a file";

        NativeHelper::saveEncryptGameData("data", balance(4).c_str());
        EXPECT_FALSE(toldThePlayer());
        EXPECT_EQ(contentOf(saveFile()), balance(4));

        // Once a save has worked, the next failing one is told again.
        lift = fault.apply(store());
        NativeHelper::saveEncryptGameData("data", balance(5).c_str());
        EXPECT_TRUE(toldThePlayer());
        lift();
        EXPECT_EQ(answeredSave(), balance(4));
    }
}

// A record kept in the settings (a high score) is a save as well, and shares the one notice.
TEST_F(SaveFault, AFailedSettingsWriteIsToldLikeAFailedSave) {
    startHost();
    engine::SettingsStore settings(dataFile("settings.xml"));
    settings.setIntegerForKey("HighScore", 10);
    ASSERT_TRUE(settings.flush());
    engine::SettingsStore::shared().setFilePathForTesting(dataFile("settings.xml"));

    std::function<void()> lift = fillTheDisk(store());
    engine::SettingsStore::shared().setIntegerForKey("HighScore", 20);
    EXPECT_FALSE(engine::SettingsStore::shared().flush());
    EXPECT_TRUE(toldThePlayer());
    NativeHelper::saveEncryptGameData("data", balance(8).c_str());
    EXPECT_FALSE(toldThePlayer()) << "the same spell of failures";
    lift();
    EXPECT_EQ(engine::SettingsStore(dataFile("settings.xml")).getIntegerForKey("HighScore"), 10);
    engine::SettingsStore::shared().setFilePathForTesting("");
}

TEST_F(SaveFault, AWriteCutOffBeforeItsRenameIsNeverReadAndGoesAtTheNextStart) {
    startHost();
    NativeHelper::saveEncryptGameData("data", balance(6).c_str());
    engine::FileUtils::setBeforeRenameHookForTesting([] { return false; });  // the process "dies"
    NativeHelper::saveEncryptGameData("data", balance(7).c_str());
    engine::FileUtils::setBeforeRenameHookForTesting({});
    // What an older crash left: a temporary with whatever bytes had reached it.
    std::ofstream(store() + "/.data.txt.tmp-Ab12Cd") << "QUJD";
    ASSERT_EQ(namesIn(store()).size(), 3u);
    EXPECT_EQ(answeredSave(), balance(6));

    startHost();  // the next run
    EXPECT_EQ(namesIn(store()), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(answeredSave(), balance(6));
}

}  // namespace
}  // namespace desktop::testing
