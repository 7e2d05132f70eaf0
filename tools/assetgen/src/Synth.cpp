/*
 * Synthesises sound by adding voices into a shared sample buffer and then processing that buffer
 * in place. For each sample addVoice works out the gliding pitch, turns it into a wave or
 * band-passed noise value and scales it by the envelope. The filters, normalise and limitLength
 * work on the whole mix, so they belong after the last voice.
 */
#include "Synth.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

double waveValue(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * PI * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Noise: return 0;
    }
    return 0;
}

double envelope(const Voice& v, double t) {
    double e = t < v.attack ? t / v.attack : 1.0;
    if (v.decay > 0 && t > v.attack) e *= std::exp(-(t - v.attack) / v.decay);
    // A 10 ms release stops every voice without a click.
    double left = v.length - t;
    if (left < 0.01) e *= std::max(0.0, left / 0.01);
    return e;
}
}  // namespace

double semitone(double baseHz, double steps) { return baseHz * std::pow(2.0, steps / 12.0); }

void addVoice(Samples& out, const Voice& v, unsigned seed) {
    const size_t first = static_cast<size_t>(v.start * SAMPLE_RATE);
    const size_t count = static_cast<size_t>(v.length * SAMPLE_RATE);
    // The buffer only grows, so a voice that ends early leaves later samples alone and voices can
    // be added in any order of start time.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    Rng rng(seed);
    double phase = 0;
    double low = 0, band = 0;  // state-variable filter for noise
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / SAMPLE_RATE;
        double k = v.length > 0 ? t / v.length : 0;
        // A glide by ratio needs both frequencies above zero; 320 to 1100 Hz passes about 593 Hz
        // at the midpoint.
        double f = v.f0 * std::pow(v.f1 / v.f0, k);
        if (v.vibratoDepth > 0) f *= 1 + v.vibratoDepth * std::sin(2 * PI * v.vibratoHz * t);
        double value;
        if (v.wave == Wave::Noise) {
            // The cap of 7350 Hz keeps fc at 1 or less, since this filter becomes unstable at high
            // tuning values.
            double fc = 2 * std::sin(PI * std::min(f, SAMPLE_RATE / 6.0) / SAMPLE_RATE);
            double in = rng.range(-1, 1);
            low += fc * band;
            double high = in - low - band / v.resonance;
            band += fc * high;
            value = band;
        } else {
            // Summing the phase step by step keeps the wave continuous while f changes; computing
            // it as f * t would bend the pitch too far.
            phase += f / SAMPLE_RATE;
            value = waveValue(v.wave, phase);
        }
        out[first + i] += static_cast<float>(value * v.amp * envelope(v, t));
    }
}

void addNote(Samples& out, double start, double length, double freq, double amp, Wave wave) {
    addVoice(out, {.wave = wave, .start = start, .length = length, .f0 = freq, .f1 = freq, .amp = amp,
                   .attack = 0.004, .decay = length * 0.35, .vibratoHz = 5.5, .vibratoDepth = 0.004});
    addVoice(out, {.wave = Wave::Sine, .start = start, .length = length * 0.7, .f0 = freq * 2, .f1 = freq * 2,
                   .amp = amp * 0.3, .attack = 0.002, .decay = length * 0.15});
}

void lowpass(Samples& s, double cutoffHz) {
    const double a = 1 - std::exp(-2 * PI * cutoffHz / SAMPLE_RATE);
    double y = 0;
    for (float& x : s) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

void highpass(Samples& s, double cutoffHz) {
    const double a = 1 - std::exp(-2 * PI * cutoffHz / SAMPLE_RATE);
    double y = 0;
    for (float& x : s) {
        y += a * (x - y);
        x = static_cast<float>(x - y);
    }
}

void normalise(Samples& s, double peak) {
    float top = 0;
    for (float x : s) top = std::max(top, std::fabs(x));
    // An empty or silent buffer has no peak to divide by and stays as it is.
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& x : s) x *= k;
}

void limitLength(Samples& s, double seconds) {
    const size_t max = static_cast<size_t>(seconds * SAMPLE_RATE);
    if (s.size() <= max) return;
    s.resize(max);
    // At 44100 Hz this is at most 882 samples, or 20 ms; the loop runs back from the end, where
    // the factor is 0.
    const size_t fade = std::min<size_t>(max, SAMPLE_RATE / 50);
    for (size_t i = 0; i < fade; ++i) s[max - 1 - i] *= static_cast<float>(double(i) / double(fade));
}

}  // namespace assetgen
