#pragma once

#include <string>

// The gem balance as the host stores it: Base64 of the Blowfish cipher text of
// "<balance>+<marker>", kept under the key "data".
namespace GameUtils {

inline constexpr const char* SAVE_DATA_KEY = "data";

// "<balance>+<marker>" with the balance as "%i".
std::string makeSavePlainText(int balance);

// Enciphers GlobalConstant::totalGem and hands it to the host; after every change of the balance.
void saveEncryptedGameData();
// Credits `amount` gems (nothing when it is not positive) and saves; the balance stops at the
// largest int instead of wrapping into a negative one that would then be saved.
void creditGems(int amount);
// The balance of a new save (INIT_GEM), saved at once.
void resetGameConfigData();
// Restores the balance from the host's stored text: no text or an unreadable one resets it; a
// readable one with a foreign marker is ignored (the balance keeps its value, nothing is saved).
void loadGameData(const char* stored);

// "" stays ""; otherwise Base64 of the cipher text under the save key.
std::string blowFishEncrypt(const std::string& text);
// "" stays "", and so does anything that is not canonical Base64.
std::string blowFishDecrypt(const std::string& text);

}  // namespace GameUtils
