// The audio device on SDL: the default output, stereo signed 16 bits, 48,000 Hz when the
// device takes it (another rate otherwise; the mixer resamples). SDL's audio thread calls
// the engine's callback; the game thread holds the device lock while it changes what the
// callback reads.
#include "engine/platform/sdl/sdl_platform.h"

namespace platform::sdl {

namespace {

constexpr int PREFERRED_RATE = 48000;
constexpr int CHANNELS = 2;
constexpr int FRAME_BYTES = CHANNELS * 2;
// Frames per callback: about 21 ms at 48 kHz, short enough for shots to sound on time and
// long enough not to run dry when a frame is late.
constexpr Uint16 CALLBACK_FRAMES = 1024;

}  // namespace

void SdlPlatform::AudioTrampoline(void* self, Uint8* stream, int length) {
    auto* platform = static_cast<SdlPlatform*>(self);
    platform->audioCallback(platform->audioUser, reinterpret_cast<int16_t*>(stream), length / FRAME_BYTES);
}

int SdlPlatform::OpenAudio(AudioCallback callback, void* user, int* deviceRate) {
    if (callback == nullptr) return -1;
    CloseAudio();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
    SDL_AudioSpec wanted{};
    wanted.freq = PREFERRED_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = CHANNELS;
    wanted.samples = CALLBACK_FRAMES;
    wanted.callback = AudioTrampoline;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Set before the device can call back; the device starts paused.
    audioCallback = callback;
    audioUser = user;
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audioDevice == 0) {
        audioCallback = nullptr;
        audioUser = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    *deviceRate = obtained.freq;
    audioPaused = true;  // as opened; starts unless the window is out of focus
    UpdateAudioPause();
    return 0;
}

int SdlPlatform::SetAudioCooperativeLevel() { return 0; }

void SdlPlatform::CloseAudio() {
    if (audioDevice == 0) return;
    SDL_CloseAudioDevice(audioDevice);  // waits for a running callback to finish
    audioDevice = 0;
    audioPaused = false;
    audioCallback = nullptr;
    audioUser = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlPlatform::LockAudio() {
    if (audioDevice != 0) SDL_LockAudioDevice(audioDevice);
}

void SdlPlatform::UnlockAudio() {
    if (audioDevice != 0) SDL_UnlockAudioDevice(audioDevice);
}

}  // namespace platform::sdl
