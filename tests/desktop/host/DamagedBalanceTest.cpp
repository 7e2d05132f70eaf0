#include <algorithm>
#include <fstream>

#include "HostTestSupport.h"
#include "desktop/host/LostBalanceNotice.h"
#include "desktop/host/Overlay.h"
#include "desktop/host/SavedBalance.h"
#include "desktop/host/Toast.h"
#include "engine/label/Label.h"
#include "game/app/GlobalConstant.h"
#include "game/protection/SaveData.h"

// A saved balance the game cannot read: the game starts a new one, as it always has; the host
// keeps the old file aside first and tells the player that only the balance is lost.
namespace desktop::testing {
namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string enciphered(const std::string& plain) {
    return GameUtils::blowFishEncrypt(plain);
}

struct Stored {
    const char* what;
    std::string text;
    bool readable;  // the game reads a balance (or a foreign one it leaves alone) from it
};

std::vector<Stored> storedTexts() {
    return {
        {"a balance of 42", enciphered(GameUtils::makeSavePlainText(42)), true},
        {"another program's marker", enciphered("42+someone else"), true},
        {"Base64 of no cipher text", "QUJDREVGR0g=", false},
        {"no Base64 at all", "not a save!", false},
        {"cut short", enciphered(GameUtils::makeSavePlainText(42)).substr(0, 11), false},
        {"three fields", enciphered("1+2+3"), false},
        {"an empty file", "", false},
        {"larger than any save", std::string(3 << 20, 'A'), false},
    };
}

class DamagedBalance : public HostTest {
protected:
    std::string saveFile() const { return dataFile(DesktopHost::kStoreDirectory) + "/data.txt"; }
    void storeOnDisk(const std::string& text) {
        std::filesystem::create_directories(dataFile(DesktopHost::kStoreDirectory));
        std::ofstream(saveFile(), std::ios::binary) << text;
    }
    // The loading scene's road: the game asks for its save and loads the answer.
    void loadAsTheGameDoes() {
        heard.clear();
        NativeHelper::requestGetGameData(GameUtils::SAVE_DATA_KEY);
        runFrames(1);
        ASSERT_EQ(heard.size(), 1u);
        GameUtils::loadGameData(heard[0].payload ? heard[0].payload->c_str() : "");
    }
    bool noticeShown() const {
        const auto* toast =
            dynamic_cast<engine::Label*>(director().getRunningScene()->getChildByName(kToastName));
        return toast && toast->getString() == LostBalanceNotice::kText;
    }
};

TEST_F(DamagedBalance, TheHostsCheckIsTheGamesRule) {
    for (const Stored& stored : storedTexts()) {
        SCOPED_TRACE(stored.what);
        GlobalConstant::totalGem = 777;
        const bool reset = [&] {
            GameUtils::loadGameData(stored.text.size() < (1 << 20) ? stored.text.c_str() : "");
            return GlobalConstant::totalGem == GlobalConstant::INIT_GEM;
        }();
        EXPECT_EQ(isReadableSavedBalance(stored.text), !reset);
        EXPECT_EQ(isReadableSavedBalance(stored.text), stored.readable);
    }
}

TEST_F(DamagedBalance, ADamagedSaveIsKeptAsideAndOnlyTheBalanceStartsAgain) {
    for (const Stored& stored : storedTexts()) {
        SCOPED_TRACE(stored.what);
        std::filesystem::remove_all(config.dataDir);
        if (engine::Node* toast = director().getRunningScene()->getChildByName(kToastName))
            toast->removeFromParent();
        storeOnDisk(stored.text);
        startHost();
        GlobalConstant::totalGem = 777;
        loadAsTheGameDoes();
        const bool aside = std::filesystem::exists(saveFile() + ".damaged");
        EXPECT_EQ(aside, !stored.readable);
        if (stored.readable) {
            EXPECT_EQ(contentOf(saveFile()), stored.text) << "a readable save is never touched";
            runFrames(200);
            EXPECT_FALSE(noticeShown());
            continue;
        }
        EXPECT_EQ(GlobalConstant::totalGem, GlobalConstant::INIT_GEM) << "the game's rule stays";
        EXPECT_EQ(contentOf(saveFile() + ".damaged"), stored.text) << "kept byte for byte";
        EXPECT_EQ(contentOf(saveFile()), enciphered(GameUtils::makeSavePlainText(GlobalConstant::INIT_GEM)));
        // The notice waits for the scene that follows the loading one.
        runFrames(10);
        EXPECT_FALSE(noticeShown());
        director().replaceScene(engine::Scene::create());
        runFrames(2);
        EXPECT_TRUE(noticeShown());

        // The next start reads the new balance, and the older copy stays until another is damaged.
        startHost();
        loadAsTheGameDoes();
        EXPECT_EQ(GlobalConstant::totalGem, GlobalConstant::INIT_GEM);
        EXPECT_EQ(contentOf(saveFile() + ".damaged"), stored.text);
    }
}

TEST_F(DamagedBalance, WithoutANewSceneTheNoticeShowsAfterAWhile) {
    storeOnDisk("garbage");
    startHost();
    loadAsTheGameDoes();
    runFrames(static_cast<int>(LostBalanceNotice::kLongestWait * 60) - 5);
    EXPECT_FALSE(noticeShown());
    runFrames(10);
    ASSERT_TRUE(noticeShown());
    // Wider than the screen in one line, it wraps: the panel and its text fit the screen's width.
    const engine::Node* toast = director().getRunningScene()->getChildByName(kToastName);
    const engine::Node* panel = toast->getChildren().empty() ? nullptr : toast->getChildren().front();
    ASSERT_NE(panel, nullptr);
    const float left = toast->convertToWorldSpace(panel->getPosition()).x;
    const float right =
        toast->convertToWorldSpace({panel->getPosition().x + panel->getContentSize().width, 0}).x;
    const float visibleLeft = overlay::visibleCentre().x - overlay::visibleSize().width / 2;
    EXPECT_GE(left, visibleLeft);
    EXPECT_LE(right, visibleLeft + overlay::visibleSize().width);
}

TEST_F(DamagedBalance, NothingSavedYetIsNoDamage) {
    startHost();
    loadAsTheGameDoes();
    EXPECT_EQ(GlobalConstant::totalGem, GlobalConstant::INIT_GEM);
    EXPECT_FALSE(std::filesystem::exists(saveFile() + ".damaged"));
    runFrames(200);
    EXPECT_FALSE(noticeShown());
}

}  // namespace
}  // namespace desktop::testing
