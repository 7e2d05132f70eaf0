/*
 * Keeps one boolean per guided mode in the settings store; keyFor picks the key, and its null
 * result makes wasSeen answer true and remember write nothing.
 */
#include "game/popups/HowToPlaySeen.h"

#include "engine/core/Log.h"
#include "engine/resource/SettingsStore.h"

namespace HowToPlaySeen {

const char* keyFor(GAME_MODE mode) {
    switch (mode) {
        case MODE_ENDLESS:
            return KEY_CLASSIC;
        case MODE_TIME_TRIAL:
            return KEY_TIME_TRIAL;
        default:
            return nullptr;
    }
}

bool wasSeen(engine::SettingsStore& store, GAME_MODE mode) {
    const char* key = keyFor(mode);
    // A key that was never written reads as false, so the guide is still due.
    return !key || store.getBoolForKey(key, false);
}

void remember(engine::SettingsStore& store, GAME_MODE mode) {
    const char* key = keyFor(mode);
    if (!key) return;
    store.setBoolForKey(key, true);
    // A failed write only means the guide comes once more at the next start.
    if (!store.flush()) engine::log("HowToPlaySeen: could not write the settings");
}

// Names the keys itself, so a key added to keyFor must be added here too.
void countAllAsSeen(engine::SettingsStore& store) {
    store.setBoolForKey(KEY_CLASSIC, true);
    store.setBoolForKey(KEY_TIME_TRIAL, true);
}

}  // namespace HowToPlaySeen
