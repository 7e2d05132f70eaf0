/*
 * Plays sound effects by using the enum value as an index into a table of file names. Playing
 * checks the sound switch first, then looks up the file, and reaches the audio engine only when
 * there is a name.
 */
#include "engine/audio/AudioEngine.h"
#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"

namespace GameUtils {
namespace {

// Indexed by SOUND_EFFECT; null plays nothing.
constexpr const char* kSoundFiles[] = {
    "bomb.mp3",
    "break_egg.mp3",
    "Inchypop.mp3",
    "rubbershot.mp3",
    "sound_bird_hit.mp3",
    "sound_egg_hit.mp3",
    "Xgameover.mp3",
    "sound_mama.mp3",
    "sound_warning.mp3",
    "WhirleyHit.mp3",
    "whirleysiren.mp3",
    "Xcombo.mp3",
    "Xsupercombo.mp3",
    "Xcambriancombo.mp3",
    "Xtriassiccombo.mp3",
    "Xjurassiccombo.mp3",
    "Xcretaceouscombo.mp3",
    "Xdynamitecombo.mp3",
    "Xwhirleyscoming.mp3",
    nullptr,  // SE_SILENT
    "sfx_click.mp3",
    "sfx_select.mp3",
    "sfx_bonus.mp3",
    "sfx_popup_close.mp3",
    "sfx_popup_open.mp3",
    "sfx_push1.mp3",
    "sfx_push2.mp3",
};
constexpr int kSoundCount = static_cast<int>(sizeof(kSoundFiles) / sizeof(kSoundFiles[0]));
// Stops the build when the enum and the table differ in length. It cannot notice two names in the
// wrong order, so a new effect needs its file at the matching position.
static_assert(kSoundCount == SE_PUSH2 + 1, "one file per sound effect");

}  // namespace

const char* getSoundEffectFile(int effect) {
    // Takes a plain int, so values outside the enum are possible; they give null, just like the
    // silent entry.
    if (effect < 0 || effect >= kSoundCount) return nullptr;
    return kSoundFiles[effect];
}

void playSoundEffect(SOUND_EFFECT effect) {
    // Read at each call, so switching sound off affects new effects and does not stop one already
    // playing.
    if (!GlobalConstant::isSoundOn) return;
    const char* file = getSoundEffectFile(effect);
    if (file == nullptr) return;
    engine::AudioEngine::shared().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace GameUtils
