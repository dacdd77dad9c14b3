// Sound synthesis for the generator: oscillators, noise, envelopes and simple filters that
// add into a sample buffer at 22,050 Hz. Effects and music are built from these.
#pragma once

#include <functional>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/writers.h"

namespace assetgen {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice: a wave whose frequency and loudness follow functions of time (seconds).
struct Voice {
    Wave wave = Wave::Sine;
    std::function<float(float)> frequency = [](float) { return 440.0f; };
    std::function<float(float)> amplitude = [](float) { return 1.0f; };
    float duty = 0.5f;   // square waves: fraction of the period that is high
    float lowPass = 0;   // cut-off in Hz of a one-pole low-pass; 0 for none
    float highPass = 0;  // cut-off in Hz of a one-pole high-pass; 0 for none
    uint64_t seed = 1;   // noise
};

// Adds the voice into out from sample start for length samples; positions past the end
// wrap to the beginning when wrap is set (a seamless loop), else are dropped.
void Render(Samples& out, const Voice& voice, int start, int length, bool wrap = false);

int SamplesOf(float seconds);
float NoteFrequency(int midi);  // 69 = A4 = 440 Hz
// Attack in seconds, then exponential decay with the given half-life.
float Pluck(float t, float attack, float halfLife);
// Linear attack, hold, then linear release to zero at the end.
float Swell(float t, float attack, float total);
// Scales so that the loudest sample reaches peak, then rounds off harsh edges.
void Normalise(Samples& out, float peak);

}  // namespace assetgen
