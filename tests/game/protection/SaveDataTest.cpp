/*
 * Follows the gem balance from memory to its stored text and back. Saving writes the balance, a
 * plus sign and a marker, enciphers that and passes it as Base64 to the host; the fixture's fake
 * host collects those calls in a list. Loading takes the stored text directly and changes the
 * global balance, and the list shows whether it also wrote a fresh save. The balance and the host
 * bridge are shared by the whole process, so both are reset around each test.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cstring>

#include "engine/bridge/HostBridge.h"
#include "engine/bridge/RegistryHostBackend.h"
#include "engine/resource/Base64.h"
#include "game/app/GlobalConstant.h"
#include "game/protection/Blowfish.h"
#include "game/protection/BuildSettings.h"
#include "game/protection/SaveData.h"

namespace {

// A host that keeps what the game saves, as the real one does under "data".
class SaveData : public testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<engine::RegistryHostBackend>();
        // The name and signature must match what the game calls, or no save would reach the list.
        // The handler captures the fixture, which is why TearDown removes the backend before the
        // fixture goes away.
        host->registerMethod(
            "games/core/CoreActivity", "saveEncryptGameData", "(Ljava/lang/String;Ljava/lang/String;)V",
            [this](const std::vector<engine::HostValue>& args) {
                saves.push_back({std::get<std::string>(args[0]), std::get<std::string>(args[1])});
                return engine::HostValue{};
            });
        engine::HostBridge::shared().setBackend(std::move(host));
        GlobalConstant::totalGem = 0;
    }
    void TearDown() override {
        engine::HostBridge::shared().setBackend(nullptr);
        engine::HostBridge::shared().clearRecordedCalls();
        GlobalConstant::totalGem = 0;
    }

    // The checksum salt doubles as the marker that ends each save text.
    static std::string marker() { return BuildSettings::checksumSalt(); }
    static std::string sealed(const std::string& plain) { return GameUtils::blowFishEncrypt(plain); }

    std::vector<std::pair<std::string, std::string>> saves;
};

TEST_F(SaveData, BalancesSurviveTheRoundTrip) {
    for (int balance : {0, 10, 123456}) {
        saves.clear();
        GlobalConstant::totalGem = balance;
        GameUtils::saveEncryptedGameData();
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].first, "data");

        // No saved balance in this test is -1, so a load that did nothing would be noticed.
        GlobalConstant::totalGem = -1;
        GameUtils::loadGameData(saves[0].second.c_str());
        EXPECT_EQ(GlobalConstant::totalGem, balance);
        EXPECT_EQ(saves.size(), 1u) << "loading writes nothing back";
    }
}

// A huge grant (a service's answer, a video reward) stops at the largest balance rather than
// wrapping into a negative one that would be saved; nothing positive, nothing credited or saved.
TEST_F(SaveData, CreditedGemsStopAtTheLargestBalance) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        int balance, amount, expected;
        size_t saves;
    };
    // MAX - 2 plus 5 would overflow and stops at MAX, while 10 + 1800000000 still fits below
    // 2147483647 and is added in full. A credit to a full balance changes nothing but is still
    // saved; zero and negative amounts are not.
    for (const Case& c : {Case{10, 5, 15, 1}, Case{MAX - 2, 5, MAX, 1}, Case{10, 900000000 * 2, 1800000010, 1},
                          Case{MAX, MAX, MAX, 1}, Case{10, 0, 10, 0}, Case{10, -5, 10, 0}}) {
        SCOPED_TRACE(c.amount);
        saves.clear();
        GlobalConstant::totalGem = c.balance;
        GameUtils::creditGems(c.amount);
        EXPECT_EQ(GlobalConstant::totalGem, c.expected);
        EXPECT_EQ(saves.size(), c.saves);
    }
}

TEST_F(SaveData, TenGemsSaveAsFifteenPlainBytesInOneBlockPair) {
    EXPECT_EQ(GameUtils::makeSavePlainText(10), "10+" + marker());
    EXPECT_EQ(GameUtils::makeSavePlainText(-3), "-3+" + marker());
    GlobalConstant::totalGem = 10;
    GameUtils::saveEncryptedGameData();
    ASSERT_EQ(saves.size(), 1u);
    // "10+" and the 12-character marker make 15 bytes; one byte of padding gives 16, and Base64
    // turns 16 bytes into 24 characters.
    EXPECT_EQ(saves[0].second.size(), 24u);
    EXPECT_EQ(engine::base64Decode(saves[0].second)->size(), 16u);
    EXPECT_EQ(GameUtils::blowFishDecrypt(saves[0].second), "10+" + marker());
}

struct LoadCase {
    const char* what;
    std::string stored;
    int balanceAfter;  // from a balance of 77
    bool saved;
};

TEST_F(SaveData, LoadFailuresResetOrKeepButNeverCrash) {
    const std::string key = BuildSettings::saveKey();
    const Blowfish cipher(std::vector<unsigned char>(key.begin(), key.end()));
    // Enciphering nothing gives one block of pure padding, so this text is valid Base64 yet
    // deciphers to an empty string.
    const std::vector<unsigned char> emptySealed = cipher.Encrypt({});
    const std::string onlyPadding = engine::base64Encode(
        std::string_view(reinterpret_cast<const char*>(emptySealed.data()), emptySealed.size()));

    // Cipher text that deciphers to bytes without a "+", whatever the configured key.
    std::string garbage;
    // Tries blocks filled with 1, 2 and so on until one deciphers without a plus sign, so the case
    // does not depend on the configured key.
    for (char fill = 1; garbage.empty(); ++fill) {
        std::string candidate = engine::base64Encode(std::string(16, fill));
        if (GameUtils::blowFishDecrypt(candidate).find('+') == std::string::npos) garbage = candidate;
    }

    // Three outcomes are covered. A text that does not split into exactly two non-empty fields
    // resets the balance to 10 and saves that. Two fields with a wrong marker leave the balance at
    // 77. With the right marker the first field is taken as the balance: negative or non-numeric
    // gives 0, so "12a" is not read as 12, and a number too large stops at the int maximum. Empty
    // fields are dropped, which is why "++250++" still loads as 250.
    const LoadCase cases[] = {
        {"empty", "", 10, true},
        {"not Base64", "this is not base64!", 10, true},
        {"Base64 of a partial block", "QUJD", 10, true},
        {"deciphers to nothing", onlyPadding, 10, true},
        {"deciphers to garbage", garbage, 10, true},
        {"one field", sealed("250"), 10, true},
        {"three fields", sealed("1+" + marker() + "+x"), 10, true},
        {"only a marker", sealed("+" + marker()), 10, true},
        {"foreign marker", sealed("250+SomeOtherMark"), 77, false},
        {"marker with a tail", sealed("250+" + marker() + "x"), 77, false},
        {"negative balance", sealed("-5+" + marker()), 0, false},
        {"balance not digits", sealed("12a+" + marker()), 0, false},
        {"balance past INT_MAX", sealed("99999999999+" + marker()), 2147483647, false},
        {"repeated separators", sealed("++250++" + marker() + "+"), 250, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        saves.clear();
        // 77 differs from each result a load can produce here, so a kept balance cannot be
        // mistaken for a reset one.
        GlobalConstant::totalGem = 77;
        GameUtils::loadGameData(c.stored.c_str());
        EXPECT_EQ(GlobalConstant::totalGem, c.balanceAfter);
        // This has to stop the test on a mismatch, because the next check reads the first save.
        ASSERT_EQ(saves.size(), c.saved ? 1u : 0u);
        if (c.saved) {
            EXPECT_EQ(GameUtils::blowFishDecrypt(saves[0].second), "10+" + marker());
        }
    }
}

TEST_F(SaveData, NullTextResetsAndWorksWithoutAHost) {
    GameUtils::loadGameData(nullptr);
    EXPECT_EQ(GlobalConstant::totalGem, 10);
    // With no backend the reset has nowhere to save, but the balance in memory must still go back
    // to 10.
    engine::HostBridge::shared().setBackend(nullptr);
    GlobalConstant::totalGem = 3;
    GameUtils::resetGameConfigData();
    EXPECT_EQ(GlobalConstant::totalGem, 10);
}

TEST_F(SaveData, EmptyTextsPassThroughTheCipherUnchanged) {
    // The cipher class would turn empty input into a padding block; the text functions return an
    // empty text instead.
    EXPECT_EQ(GameUtils::blowFishEncrypt(""), "");
    EXPECT_EQ(GameUtils::blowFishDecrypt(""), "");
    // The explicit length keeps the zero byte inside the string; without it the text would end
    // after "a".
    const std::string withZero("a\0bc", 4);
    EXPECT_EQ(GameUtils::blowFishDecrypt(GameUtils::blowFishEncrypt(withZero)), withZero);
}

}  // namespace
