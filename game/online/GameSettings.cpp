/*
 * Reads the counter, using 1 when the member is missing, null or not convertible to an int.
 */
#include "game/online/GameSettings.h"

#include "game/online/JsonRead.h"

void GameSettings::Deserialize(Json::Value& root) {
    _interstitialAdCounter = JsonRead::asInt(root, "interstitialAdCounter", 1);
}
