/*
 * Deciphers the stored text and accepts it when the result splits at "+" into exactly two parts.
 */
#include "desktop/host/SavedBalance.h"

#include "game/app/TextUtils.h"
#include "game/protection/SaveData.h"

namespace desktop {

bool isReadableSavedBalance(const std::string& stored) {
    if (stored.empty()) return false;
    const std::string plain = GameUtils::blowFishDecrypt(stored);
    return !plain.empty() && tokenize(plain, "+").size() == 2;
}

}  // namespace desktop
