// Sound playback on the engine object.
#include "engine/winDX.h"

namespace {
void Silence(void*, int16_t* out, int frames) {
    for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}
}  // namespace

bool WinDX::StartSound() {
    platform::Platform& system = platform::Current();
    int rate = 0;
    if (system.OpenAudio(Silence, this, &rate) != 0) {
        status = SOUNDINIT_FAILED;
        sound.ready = false;
        return false;
    }
    sound.deviceOpen = true;
    if (system.SetAudioCooperativeLevel() != 0) {
        system.CloseAudio();
        sound.deviceOpen = false;
        status = SOUNDCOOP_FAILED;
        sound.ready = false;
        return false;
    }
    sound.ready = true;
    return true;
}
