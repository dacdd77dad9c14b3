// BM_Mix16Voices: sixteen playing 8-bit mono 22,050 Hz voices (the game's sound format)
// mixed into one second of 48,000 Hz stereo output. Each voice holds different samples
// and starts at a different place, as the sounds of a busy frame do. Target: at most
// 5 ms per iteration (0.5 % of real time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/mixer.h"

namespace {

constexpr int VOICES = 16;
constexpr int SOURCE_RATE = 22050;
constexpr int DEVICE_RATE = 48000;
constexpr int SOURCE_FRAMES = SOURCE_RATE * 3;  // longer than one output second
constexpr int CALLBACK_FRAMES = 1024;           // a typical device period

platform::BufferDescription Describe() {
    platform::BufferDescription description;
    description.flags =
        platform::MIXER_CTRL_FREQUENCY | platform::MIXER_CTRL_PAN | platform::MIXER_CTRL_VOLUME;
    description.bufferBytes = SOURCE_FRAMES;
    description.format.channels = 1;
    description.format.samplesPerSecond = SOURCE_RATE;
    description.format.bitsPerSample = 8;
    description.format.blockAlign = 1;
    description.format.bytesPerSecond = SOURCE_RATE;
    return description;
}

void BM_Mix16Voices(benchmark::State& state) {
    platform::Mixer mixer;
    mixer.SetDeviceRate(DEVICE_RATE);
    std::vector<platform::MixerBufferId> ids;
    for (int voice = 0; voice < VOICES; ++voice) {
        platform::MixerBufferId id = -1;
        if (mixer.CreateBuffer(Describe(), &id) != platform::MIXER_OK) {
            state.SkipWithError("buffer refused");
            return;
        }
        void* region = nullptr;
        uint32_t bytes = 0;
        mixer.Lock(id, 0, SOURCE_FRAMES, &region, &bytes);
        uint8_t* samples = static_cast<uint8_t*>(region);
        const double pitch = 110.0 * (voice + 1);
        for (int i = 0; i < SOURCE_FRAMES; ++i)
            samples[i] = static_cast<uint8_t>(128 + 100 * std::sin(2 * M_PI * pitch * i / SOURCE_RATE));
        mixer.Unlock(id, region, bytes);
        mixer.SetVolume(id, -100 * voice);
        mixer.SetPan(id, (voice % 5 - 2) * 1500);
        ids.push_back(id);
    }
    std::vector<int16_t> out(2 * CALLBACK_FRAMES);
    for (auto _ : state) {
        for (int voice = 0; voice < VOICES; ++voice) {
            mixer.SetCurrentPosition(ids[voice], static_cast<uint32_t>(voice * 997));
            mixer.Play(ids[voice]);
        }
        for (int done = 0; done < DEVICE_RATE; done += CALLBACK_FRAMES) {
            const int frames = DEVICE_RATE - done < CALLBACK_FRAMES ? DEVICE_RATE - done : CALLBACK_FRAMES;
            mixer.Mix(out.data(), frames);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_Mix16Voices)->Unit(benchmark::kMillisecond);

}  // namespace
