/*
 * Copies the stored sound switch and background brightness into GlobalConstant, holding the
 * brightness within 0 to 100.
 */
#include "game/scenes/loading/UserSettings.h"

#include "engine/resource/SettingsStore.h"
#include "game/app/GlobalConstant.h"

namespace UserSettings {

float clampBackgroundBrightness(float stored) {
    // A stored 250 becomes 100, 40 stays 40 and -5 becomes 0.
    if (stored >= 100.0f) return 100.0f;
    if (stored > 0.0f) return stored;
    return 0.0f;  // also a NaN, which fails both comparisons
}

void loadFromStore(engine::SettingsStore& store) {
    GlobalConstant::isSoundOn = store.getBoolForKey(KEY_SOUND_ON, true);
    GlobalConstant::backgroundBrightness =
        clampBackgroundBrightness(store.getFloatForKey(KEY_BACKGROUND_BRIGHTNESS, DEFAULT_BACKGROUND_BRIGHTNESS));
}

}  // namespace UserSettings
