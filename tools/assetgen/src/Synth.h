#pragma once
// Sound synthesis primitives: voices with glides and envelopes mixed into a mono buffer.

#include <vector>

namespace assetgen {

inline constexpr int SAMPLE_RATE = 44100;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One sound event. The pitch glides exponentially from f0 to f1 over the voice; for noise the two
// frequencies are the centre of a band-pass filter instead, so a noise voice can sweep (a whoosh).
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0;   // seconds
    double length = 0.2;
    double f0 = 440, f1 = 440;
    double amp = 0.5;
    double attack = 0.005;
    double decay = 0;   // time constant of the exponential fall; 0 holds the level
    double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    double resonance = 2.0;  // band-pass Q of noise voices
};

void addVoice(Samples& out, const Voice& v, unsigned seed = 1);
// A plucked note with a soft octave above, for jingles.
void addNote(Samples& out, double start, double length, double freq, double amp, Wave wave = Wave::Triangle);
double semitone(double baseHz, double steps);

void lowpass(Samples& s, double cutoffHz);
void highpass(Samples& s, double cutoffHz);
// Scales the peak to the given level (the loudest sample), so every effect plays equally loud.
void normalise(Samples& s, double peak = 0.89);
// Cuts the buffer to at most the given length with a short fade, so no effect overruns its limit.
void limitLength(Samples& s, double seconds);

}  // namespace assetgen
