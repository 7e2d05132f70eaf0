#pragma once

namespace engine {
class SettingsStore;
}

// The two user settings the pause screen writes and the next start reads back.
namespace UserSettings {

inline constexpr const char* KEY_SOUND_ON = "isSoundOn";
inline constexpr const char* KEY_BACKGROUND_BRIGHTNESS = "bgBrightness";
inline constexpr float DEFAULT_BACKGROUND_BRIGHTNESS = 100.0f;

// A percentage from 0 to 100; anything that does not compare (a NaN) gives 0.
float clampBackgroundBrightness(float stored);

// Sets GlobalConstant::isSoundOn and backgroundBrightness from the store (sound on and 100 when
// a key is missing, and when the store's file was damaged).
void loadFromStore(engine::SettingsStore& store);

}  // namespace UserSettings
