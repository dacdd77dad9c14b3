/*
 * Render adds one voice into a shared buffer, one sample at a time. At each sample the phase
 * advances by the voice's frequency at that moment and the wave is formed. The wave then passes a
 * one-pole low-pass and an optional high-pass, is scaled by the amplitude function and is added at
 * start + i. Pluck and Swell are envelopes a caller can use as that amplitude function. Normalise
 * then scales the summed buffer.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float TAU = 6.28318531f;

// k = 1 - e^(-2π fc / fs). At fc = fs / 2π, about 3,509 Hz, k is about 0.63, the share of the gap
// the low-pass closes each sample.
float OnePoleFactor(float cutoff) { return 1.0f - std::exp(-TAU * cutoff / SAMPLE_RATE); }

}  // namespace

int SamplesOf(float seconds) { return static_cast<int>(std::lround(seconds * SAMPLE_RATE)); }

float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// The level is 1 at t = attack, 0.5 one half-life later and 0.25 after two.
float Pluck(float t, float attack, float halfLife) {
    if (t < attack) return t / attack;
    return std::pow(0.5f, (t - attack) / halfLife);
}

float Swell(float t, float attack, float total) {
    if (t < attack) return t / attack;
    float release = total * 0.35f;
    if (t > total - release) return std::max(0.0f, (total - t) / release);
    return 1.0f;
}

void Render(Samples& out, const Voice& voice, int start, int length, bool wrap) {
    if (out.empty()) return;
    Rng rng(voice.seed);
    float phase = 0, low = 0, highIn = 0, highOut = 0;
    const float lowK = voice.lowPass > 0 ? OnePoleFactor(voice.lowPass) : 1.0f;
    const float highK = voice.highPass > 0 ? std::exp(-TAU * voice.highPass / SAMPLE_RATE) : 0.0f;
    const int size = static_cast<int>(out.size());
    for (int i = 0; i < length; ++i) {
        float t = static_cast<float>(i) / SAMPLE_RATE;
        // An accumulated phase lets the frequency change without jumps in the wave. Subtracting
        // the floor keeps it in [0, 1).
        phase += voice.frequency(t) / SAMPLE_RATE;
        phase -= std::floor(phase);
        float v = 0;
        switch (voice.wave) {
            case Wave::Sine:
                v = std::sin(TAU * phase);
                break;
            case Wave::Square:
                v = phase < voice.duty ? 0.8f : -0.8f;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Triangle:
                v = 4 * std::fabs(phase - 0.5f) - 1;
                break;
            case Wave::Noise:
                v = rng.Range(-1, 1);
                break;
        }
        low += (v - low) * lowK;
        v = low;
        if (voice.highPass > 0) {  // y[n] = k (y[n-1] + x[n] - x[n-1])
            highOut = highK * (highOut + v - highIn);
            highIn = v;
            v = highOut;
        }
        int at = start + i;
        if (at >= size) {
            if (!wrap) break;
            at %= size;
        }
        out[at] += v * voice.amplitude(t);
    }
}

void Normalise(Samples& out, float peak) {
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer is left unchanged.
    if (loudest <= 0) return;
    float gain = peak / loudest;
    // With peak 1 the loudest sample lands exactly on 1 and quieter ones rise. For example 0.5
    // becomes tanh(0.6)/tanh(1.2) ≈ 0.64.
    for (float& s : out) s = std::tanh(s * gain * 1.2f) / std::tanh(1.2f);
}

}  // namespace assetgen
