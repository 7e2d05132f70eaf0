#pragma once

#include "game/app/GameEnums.h"

namespace engine {
class SettingsStore;
}

// Whether this device has been through a mode's first-game guide, kept in the settings store
// next to the user's settings.
namespace HowToPlaySeen {

inline constexpr const char* KEY_CLASSIC = "howToPlaySeenClassic";
inline constexpr const char* KEY_TIME_TRIAL = "howToPlaySeenTimeTrial";

// The key of the mode's mark; null for a mode without a guide.
const char* keyFor(GAME_MODE mode);
// True once the mode's guide was closed here, and always for a mode without a guide.
bool wasSeen(engine::SettingsStore& store, GAME_MODE mode);
// Marks the mode's guide as seen and writes the store at once: the next start must not show it.
void remember(engine::SettingsStore& store, GAME_MODE mode);
// Both guides count as seen from now on; the store is written with its next flush.
void countAllAsSeen(engine::SettingsStore& store);

}  // namespace HowToPlaySeen
