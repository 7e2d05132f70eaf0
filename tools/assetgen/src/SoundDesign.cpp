/*
 * Builds each sound effect as a mono buffer. Every function follows the same path: it mixes voices
 * into an empty buffer, in some cases filters the mix, and finally normalises it. Because that
 * last step rescales everything, the amp values only set the balance between voices and may add up
 * to more than 1. Filtering has to come before it, since a filter changes the peak. Noise voices
 * get seeds that differ within an effect, so layers don't share one noise pattern.
 */
#include "SoundDesign.h"

namespace assetgen {

Samples soundBomb() {
    Samples s;
    addVoice(s, {.wave = Wave::Sine, .length = 1.2, .f0 = 110, .f1 = 30, .amp = 0.9, .attack = 0.003, .decay = 0.35});
    addVoice(s, {.wave = Wave::Noise, .length = 1.2, .f0 = 900, .f1 = 120, .amp = 1.2, .attack = 0.002, .decay = 0.25,
                 .resonance = 0.8}, 11);
    addVoice(s, {.wave = Wave::Noise, .length = 0.15, .f0 = 3000, .f1 = 1500, .amp = 0.6, .attack = 0.001,
                 .decay = 0.04, .resonance = 1.0}, 12);
    lowpass(s, 3500);
    normalise(s);
    return s;
}

Samples soundBreakEgg() {
    Samples s;
    // Three quick cracks of the shell, then a little crunch.
    const double at[] = {0.0, 0.045, 0.1};
    // The noise centre drops from 3800 to 3200 to 2600 Hz, so each crack starts duller than the
    // one before. Cracks start 45 and 55 ms apart but last 80 ms, so their tails overlap and add
    // up.
    for (int i = 0; i < 3; ++i) {
        addVoice(s, {.wave = Wave::Noise, .start = at[i], .length = 0.08, .f0 = 3800.0 - i * 600, .f1 = 2200,
                     .amp = 1.0, .attack = 0.0005, .decay = 0.015, .resonance = 3}, 20 + i);
        addVoice(s, {.wave = Wave::Triangle, .start = at[i], .length = 0.06, .f0 = 1300.0 - i * 150, .f1 = 700,
                     .amp = 0.3, .attack = 0.0005, .decay = 0.02});
    }
    addVoice(s, {.wave = Wave::Noise, .start = 0.12, .length = 0.22, .f0 = 1800, .f1 = 900, .amp = 0.5,
                 .attack = 0.005, .decay = 0.06, .resonance = 1.2}, 25);
    highpass(s, 300);
    normalise(s);
    return s;
}

Samples soundPop() {
    Samples s;
    addVoice(s, {.wave = Wave::Sine, .length = 0.14, .f0 = 320, .f1 = 1100, .amp = 0.9, .attack = 0.002, .decay = 0.05});
    addVoice(s, {.wave = Wave::Noise, .length = 0.03, .f0 = 4000, .f1 = 3000, .amp = 0.3, .attack = 0.0005,
                 .decay = 0.008, .resonance = 2}, 31);
    normalise(s);
    return s;
}

Samples soundRubberShot() {
    Samples s;
    // The band's twang with a wobble, and the air of the shot.
    addVoice(s, {.wave = Wave::Saw, .length = 0.42, .f0 = 220, .f1 = 120, .amp = 0.45, .attack = 0.002, .decay = 0.12,
                 .vibratoHz = 28, .vibratoDepth = 0.06});
    addVoice(s, {.wave = Wave::Noise, .length = 0.35, .f0 = 600, .f1 = 2600, .amp = 0.9, .attack = 0.02, .decay = 0.12,
                 .resonance = 1.5}, 41);
    lowpass(s, 4000);
    normalise(s);
    return s;
}

Samples soundBirdHit() {
    Samples s;
    addVoice(s, {.wave = Wave::Saw, .length = 0.32, .f0 = 1000, .f1 = 560, .amp = 0.6, .attack = 0.005, .decay = 0.12,
                 .vibratoHz = 32, .vibratoDepth = 0.08});
    addVoice(s, {.wave = Wave::Square, .length = 0.25, .f0 = 1500, .f1 = 800, .amp = 0.2, .attack = 0.005, .decay = 0.08});
    lowpass(s, 5000);
    normalise(s);
    return s;
}

Samples soundEggHit() {
    Samples s;
    addVoice(s, {.wave = Wave::Sine, .length = 0.2, .f0 = 240, .f1 = 110, .amp = 1.0, .attack = 0.001, .decay = 0.05});
    addVoice(s, {.wave = Wave::Noise, .length = 0.05, .f0 = 1500, .f1 = 900, .amp = 0.5, .attack = 0.0005,
                 .decay = 0.012, .resonance = 1.5}, 51);
    normalise(s);
    return s;
}

Samples soundMama() {
    Samples s;
    // Two sung syllables, "ma-ma", rising like a happy call.
    const double f[] = {520, 700};
    for (int i = 0; i < 2; ++i) {
        // The step of 0.26 s leaves 20 ms of silence after the first 0.24 s syllable; a step below
        // 0.24 would run the two together.
        double t = i * 0.26;
        addVoice(s, {.wave = Wave::Triangle, .start = t, .length = 0.24, .f0 = f[i] * 0.9, .f1 = f[i], .amp = 0.7,
                     .attack = 0.03, .decay = 0.18, .vibratoHz = 7, .vibratoDepth = 0.025});
        addVoice(s, {.wave = Wave::Sine, .start = t, .length = 0.24, .f0 = f[i] * 1.8, .f1 = f[i] * 2, .amp = 0.25,
                     .attack = 0.03, .decay = 0.12});
    }
    lowpass(s, 3000);
    normalise(s);
    return s;
}

Samples soundWarning() {
    Samples s;
    // With decay left at 0 each beep holds its level until the release. Beeps of 0.1 s every 0.16
    // s leave 60 ms gaps and end at 0.42 s.
    for (int i = 0; i < 3; ++i)
        addVoice(s, {.wave = Wave::Square, .start = i * 0.16, .length = 0.1, .f0 = 880, .f1 = 880, .amp = 0.6,
                     .attack = 0.003});
    lowpass(s, 3000);
    normalise(s);
    return s;
}

Samples soundWhirleyHit() {
    Samples s;
    addVoice(s, {.wave = Wave::Sine, .length = 0.45, .f0 = 900, .f1 = 180, .amp = 0.8, .attack = 0.001, .decay = 0.15});
    addVoice(s, {.wave = Wave::Noise, .length = 0.1, .f0 = 2500, .f1 = 1200, .amp = 0.6, .attack = 0.0005,
                 .decay = 0.03, .resonance = 1.5}, 61);
    addVoice(s, {.wave = Wave::Saw, .start = 0.12, .length = 0.3, .f0 = 1200, .f1 = 700, .amp = 0.3, .attack = 0.01,
                 .decay = 0.1, .vibratoHz = 30, .vibratoDepth = 0.08});
    lowpass(s, 5000);
    normalise(s);
    return s;
}

Samples soundSiren() {
    Samples s;
    // The glide is flat, so the vibrato alone makes the wail: depth 0.25 moves 780 Hz between 585
    // and 975 Hz, about three times in 1.35 s.
    addVoice(s, {.wave = Wave::Triangle, .length = 1.35, .f0 = 780, .f1 = 780, .amp = 0.7, .attack = 0.05,
                 .vibratoHz = 2.2, .vibratoDepth = 0.25});
    // Rate and depth must match the voice above, or the octave would drift out of tune.
    addVoice(s, {.wave = Wave::Sine, .length = 1.35, .f0 = 1560, .f1 = 1560, .amp = 0.2, .attack = 0.05,
                 .vibratoHz = 2.2, .vibratoDepth = 0.25});
    normalise(s);
    return s;
}

Samples soundWhirleysComing() {
    Samples s;
    // A rising siren over flapping wings.
    addVoice(s, {.wave = Wave::Triangle, .length = 1.4, .f0 = 500, .f1 = 1000, .amp = 0.6, .attack = 0.05,
                 .vibratoHz = 5, .vibratoDepth = 0.08});
    for (int i = 0; i < 7; ++i)
        addVoice(s, {.wave = Wave::Noise, .start = i * 0.19, .length = 0.12, .f0 = 500, .f1 = 250, .amp = 0.8,
                     .attack = 0.01, .decay = 0.04, .resonance = 1.2}, 70 + i);
    normalise(s);
    return s;
}

Samples soundComboJingle(int level) {
    Samples s;
    // A major arpeggio that starts higher and climbs further at every level.
    static const int STEPS[] = {0, 4, 7, 12, 16, 19, 24, 28, 31, 36};
    // Each level raises the root by two semitones, from 392 Hz at level 1 to 784 Hz, one octave
    // up, at level 7.
    const double root = semitone(392.0, (level - 1) * 2);
    // Level 7 uses all ten entries of STEPS, so level must not exceed 7 unless the table grows.
    // There must also be at least one note, because the chord below reads STEPS[notes - 1].
    const int notes = 3 + level;
    const double gap = 0.085;
    addVoice(s, {.wave = Wave::Sine, .length = 0.18, .f0 = 160, .f1 = 60, .amp = 0.7, .attack = 0.002, .decay = 0.05});
    for (int i = 0; i < notes; ++i) addNote(s, 0.03 + i * gap, 0.3, semitone(root, STEPS[i]), 0.5);
    const double end = 0.03 + notes * gap;
    // The closing chord is built downwards from the last arpeggio note: level 1 ends on step 12
    // and gets 0, 4, 7, 12, while level 7 ends on 36 and gets 24, 28, 31, 36.
    for (int k : {0, 4, 7, 12}) addNote(s, end, 0.55, semitone(root, STEPS[notes - 1] - 12 + k), 0.3, Wave::Triangle);
    // From level 3 on, as many short sparkles as the level ring over the chord, cycling through
    // steps 36, 40 and 44.
    if (level >= 3) {
        for (int i = 0; i < level; ++i)
            addVoice(s, {.wave = Wave::Sine, .start = end + 0.05 * i, .length = 0.12,
                         .f0 = semitone(root, 36 + (i % 3) * 4), .f1 = semitone(root, 36 + (i % 3) * 4), .amp = 0.15,
                         .attack = 0.002, .decay = 0.04});
    }
    lowpass(s, 9000);
    normalise(s);
    return s;
}

Samples soundGameOver() {
    Samples s;
    // "Wah, wah, wah, waaah": a falling motif on a muted horn.
    const double notes[] = {0, -1, -2, -3};
    // Only the last note is long, slides down by 6% and wobbles; a vibrato depth of 0 switches the
    // wobble off for the first three. Those last 0.26 s in slots of 0.27 s, so they don't touch.
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.6 : 0.26;
        double f = semitone(330, notes[i]);
        addVoice(s, {.wave = Wave::Saw, .start = i * 0.27, .length = len, .f0 = f, .f1 = i == 3 ? f * 0.94 : f,
                     .amp = 0.5, .attack = 0.03, .decay = len * 0.8, .vibratoHz = i == 3 ? 6.0 : 0.0,
                     .vibratoDepth = i == 3 ? 0.03 : 0.0});
    }
    lowpass(s, 1400);
    normalise(s);
    return s;
}

Samples soundClick() {
    Samples s;
    addVoice(s, {.wave = Wave::Sine, .length = 0.06, .f0 = 1800, .f1 = 1200, .amp = 0.8, .attack = 0.0005, .decay = 0.012});
    normalise(s);
    return s;
}

Samples soundSelect() {
    Samples s;
    addNote(s, 0, 0.12, 880, 0.6, Wave::Sine);
    addNote(s, 0.07, 0.16, 1320, 0.6, Wave::Sine);
    normalise(s);
    return s;
}

Samples soundBonus() {
    Samples s;
    const int steps[] = {0, 7, 12, 16, 19, 24};
    // Notes last 0.25 s but start every 0.06 s, so up to five ring together.
    for (int i = 0; i < 6; ++i) addNote(s, i * 0.06, 0.25, semitone(988, steps[i]), 0.45, Wave::Sine);
    normalise(s);
    return s;
}

Samples soundPopupOpen() {
    Samples s;
    addVoice(s, {.wave = Wave::Noise, .length = 0.25, .f0 = 400, .f1 = 3000, .amp = 0.8, .attack = 0.05, .decay = 0.12,
                 .resonance = 2.5}, 81);
    // The rising blip waits until the upward sweep is about half done; soundPopupClose uses
    // falling pitches and starts its blip at once.
    addVoice(s, {.wave = Wave::Sine, .start = 0.12, .length = 0.12, .f0 = 700, .f1 = 1050, .amp = 0.5, .attack = 0.003,
                 .decay = 0.05});
    normalise(s);
    return s;
}

Samples soundPopupClose() {
    Samples s;
    addVoice(s, {.wave = Wave::Noise, .length = 0.25, .f0 = 3000, .f1 = 400, .amp = 0.8, .attack = 0.01, .decay = 0.1,
                 .resonance = 2.5}, 82);
    addVoice(s, {.wave = Wave::Sine, .length = 0.12, .f0 = 1050, .f1 = 600, .amp = 0.5, .attack = 0.003, .decay = 0.05});
    normalise(s);
    return s;
}

Samples soundPush(int variant) {
    Samples s;
    // Variant 1 gives two notes from 1046.5 Hz. Any other value starts at 784 Hz, and variant 2
    // adds a third note an octave above the first: 784, 1176, 1568 Hz.
    const double base = variant == 1 ? 1046.5 : 784.0;
    addNote(s, 0, 0.45, base, 0.5, Wave::Sine);
    addNote(s, 0.15, 0.6, base * 1.5, 0.45, Wave::Sine);
    if (variant == 2) addNote(s, 0.3, 0.6, base * 2, 0.4, Wave::Sine);
    normalise(s);
    return s;
}

}  // namespace assetgen
