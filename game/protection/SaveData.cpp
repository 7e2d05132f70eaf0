/*
 * Keeps the gem balance in step with the text the host stores for it. Saving joins the balance and
 * a marker with '+', enciphers the result, encodes it as Base64 and hands it over; loading undoes
 * those steps in reverse and then checks the marker. Crediting, resetting and loading all write
 * GlobalConstant::totalGem, and the first two save straight after. Both directions build their
 * cipher from the same key, so a changed key no longer reads existing saves.
 */
#include "game/protection/SaveData.h"

#include <cstring>
#include <limits>
#include <vector>

#include "engine/resource/Base64.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/protection/Blowfish.h"
#include "game/protection/BuildSettings.h"

namespace GameUtils {
namespace {

Blowfish saveCipher() {
    const char* key = BuildSettings::saveKey();
    return Blowfish(std::vector<unsigned char>(key, key + std::strlen(key)));
}

}  // namespace

std::string makeSavePlainText(int balance) {
    return format("%i+%s", balance, BuildSettings::checksumSalt());
}

void creditGems(int amount) {
    if (amount <= 0) return;
    int& balance = GlobalConstant::totalGem;
    // The room left is compared instead of the sum, because max - amount cannot overflow for a
    // positive amount while balance + amount can. With amount 10, a balance above 2147483637
    // becomes 2147483647.
    balance = balance > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() : balance + amount;
    saveEncryptedGameData();
}

void saveEncryptedGameData() {
    const std::string stored = blowFishEncrypt(makeSavePlainText(GlobalConstant::totalGem));
    NativeHelper::saveEncryptGameData(SAVE_DATA_KEY, stored.c_str());
}

void resetGameConfigData() {
    GlobalConstant::totalGem = GlobalConstant::INIT_GEM;
    saveEncryptedGameData();
}

void loadGameData(const char* stored) {
    if (isNullOrEmptyString(stored)) {
        resetGameConfigData();
        return;
    }
    const std::string plain = blowFishDecrypt(stored);
    if (plain.empty()) {
        resetGameConfigData();
        return;
    }
    const std::vector<std::string> fields = tokenize(plain, "+");
    // "120+<marker>" gives two fields; a marker that contained '+' itself would give more and
    // reset the balance here.
    if (fields.size() != 2) {
        resetGameConfigData();
        return;
    }
    // A save made with another marker is not ours to overwrite or to trust.
    if (fields[1] != BuildSettings::checksumSalt()) return;
    GlobalConstant::totalGem = convertStringToUInt(fields[0]);
}

std::string blowFishEncrypt(const std::string& text) {
    if (text.empty()) return text;
    const std::vector<unsigned char> cipher =
        saveCipher().Encrypt(std::vector<unsigned char>(text.begin(), text.end()));
    return engine::base64Encode(
        std::string_view(reinterpret_cast<const char*>(cipher.data()), cipher.size()));
}

std::string blowFishDecrypt(const std::string& text) {
    if (text.empty()) return text;
    const std::optional<std::string> bytes = engine::base64Decode(text);
    if (!bytes) return "";
    const std::vector<unsigned char> plain =
        saveCipher().Decrypt(std::vector<unsigned char>(bytes->begin(), bytes->end()));
    return std::string(plain.begin(), plain.end());
}

}  // namespace GameUtils
