// Sound playback on the engine object: the sound device at start-up, the table of sounds
// and their mixer buffers, and the four operations the game calls. A sound gets its
// buffer on its first play; its samples are copied in whenever they changed (dirty).
// Music (sounds loaded from Sounds/Background/) and effects play in mixer groups whose
// levels are the player's settings (ApplySoundSettings).
// Every failure is reported through ReportError and the layer carries on; a buffer that
// could not be created is never played, one whose capabilities or lock failed stays silent
// until its sound is loaded again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/platform/mixer.h"
#include "engine/settings.h"
#include "engine/wav.h"
#include "engine/winDX.h"

using platform::Mixer;
using platform::MixerBufferId;

namespace {

constexpr int32_t TABLE_GROWTH = 10;
constexpr int LOCK_RETRIES = 10;
constexpr uint32_t BUFFER_CONTROLS =
    platform::MIXER_CTRL_FREQUENCY | platform::MIXER_CTRL_PAN | platform::MIXER_CTRL_VOLUME;  // 0xE0

// Truncates towards zero. A value outside the 32-bit range (or NaN) has no integer: it
// becomes one the mixer refuses for volume and pan alike, so the previous setting stays.
int32_t Truncate(float value) {
    constexpr int32_t REFUSED = INT32_MAX;
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return REFUSED;
    return static_cast<int32_t>(value);
}

uint32_t BytesPerFrame(const SoundX& sound) {
    return static_cast<uint32_t>(sound.channels) * sound.bitsPerSample / 8;
}

// The slot Zorva gave this sound, or -1 when it has none here (a fresh sound, or an index
// that does not belong to this engine's table).
int32_t SlotOf(const SoundGroup& group, const SoundX* sound) {
    const int32_t slot = sound->bufferIndex;
    if (slot < 0 || slot >= group.count || group.sounds[slot] != sound) return -1;
    return slot;
}

// Status for a lock that failed; other failures keep the status as it was.
int LockFailureStatus(int result, int status) {
    switch (result) {
        case platform::MIXER_BUFFER_LOST:
            return SOUNDLOST_FAIL;
        case platform::MIXER_INVALID_CALL:
            return SOUNDINVALID_FAIL;
        case platform::MIXER_INVALID_PARAM:
            return SOUNDPARAM_FAIL;
        case platform::MIXER_PRIORITY_NEEDED:
            return SOUNDPRIORITY_FAIL;
        default:
            return status;
    }
}

platform::BufferDescription DescribeBuffer(const SoundGroup& group, const SoundX& sound) {
    platform::BufferDescription description;
    description.flags = BUFFER_CONTROLS;
    platform::WaveFormat& format = description.format;
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(group.commonChannels);
    format.samplesPerSecond = static_cast<uint32_t>(group.commonRate);
    format.bitsPerSample = static_cast<uint16_t>(group.commonBits);
    format.blockAlign = static_cast<uint16_t>(group.commonBits / 8 * group.commonChannels);
    format.bytesPerSecond = format.samplesPerSecond * format.blockAlign;
    format.extraBytes = 0;
    // 64-bit product: a length beyond 32 bits becomes 0, which the mixer refuses.
    const uint64_t frames = sound.frames > 0 ? static_cast<uint64_t>(sound.frames) : 0;
    const uint64_t bytes = frames * format.blockAlign;
    description.bufferBytes = bytes <= UINT32_MAX ? static_cast<uint32_t>(bytes) : 0;
    return description;
}

}  // namespace

bool WinDX::StartSound() {
    platform::Platform& system = platform::Current();
    Mixer& mixer = platform::ProcessMixer();
    sound.ready = false;
    if (mixer.Open(system) != 0) {
        sound.deviceOpen = false;
        sound.mixer = nullptr;
        status = SOUNDINIT_FAILED;
        return false;
    }
    sound.deviceOpen = true;
    sound.mixer = &mixer;
    if (system.SetAudioCooperativeLevel() != 0) {
        mixer.Close();
        sound.deviceOpen = false;
        sound.mixer = nullptr;
        status = SOUNDCOOP_FAILED;
        return false;
    }
    sound.ready = true;
    ApplySoundSettings(UserSettings().Values());
    return true;
}

int WinDX::RegisterSound(SoundX* newSound) {
    if (sound.count == sound.capacity) {
        const int32_t capacity = sound.capacity + TABLE_GROWTH;
        SoundX** sounds = new SoundX*[capacity];
        int32_t* buffers = new int32_t[capacity];
        bool* silenced = new bool[capacity];
        for (int32_t i = 0; i < sound.count; ++i) {
            sounds[i] = sound.sounds[i];
            buffers[i] = sound.buffers[i];
            silenced[i] = sound.silenced[i];
        }
        delete[] sound.sounds;
        delete[] sound.buffers;
        delete[] sound.silenced;
        sound.sounds = sounds;
        sound.buffers = buffers;
        sound.silenced = silenced;
        sound.capacity = capacity;
    }
    const int32_t slot = sound.count;
    sound.sounds[slot] = newSound;
    if (!sound.formatFixed) {
        // A sound without frames (no samples, or a load that failed) has no format to give:
        // fixing 0/0/0 would make every later sound a mismatch and silence the game.
        if (newSound->frames > 0) {
            sound.commonRate = newSound->samplesPerSecond;
            sound.commonBits = newSound->bitsPerSample;
            sound.commonChannels = newSound->channels;
            sound.formatFixed = true;
        }
    } else {
        // One report per difference; the buffer is still made in the common format.
        if (newSound->channels != sound.commonChannels) ReportError(SOUNDMATCH_FAILED);
        if (newSound->bitsPerSample != sound.commonBits) ReportError(SOUNDMATCH_FAILED);
        if (newSound->samplesPerSecond != sound.commonRate) ReportError(SOUNDMATCH_FAILED);
    }
    sound.buffers[slot] = -1;
    sound.silenced[slot] = false;
    MixerBufferId id = -1;
    if (sound.mixer == nullptr || sound.mixer->CreateBuffer(DescribeBuffer(sound, *newSound), &id) < 0) {
        ReportError(SOUNDCREATE_FAILED);
    } else {
        sound.buffers[slot] = id;
        sound.mixer->SetGroup(id,
                              newSound->music ? platform::MIXER_GROUP_MUSIC : platform::MIXER_GROUP_EFFECTS);
    }
    sound.count += 1;
    return sound.count - 1;
}

void WinDX::UploadSound(SoundX* target) {
    if (!sound.ready || sound.mixer == nullptr || target == nullptr) return;
    int32_t slot = SlotOf(sound, target);
    if (slot < 0) {
        slot = RegisterSound(target);
        target->bufferIndex = slot;
    }
    const MixerBufferId id = sound.buffers[slot];
    if (id < 0) return;  // creation failed and was reported: this buffer does not exist
    Mixer& mixer = *sound.mixer;

    // A failure below is shown once; the sound then stays silent until it is loaded again
    // (which marks it dirty), rather than showing a box on every play.
    sound.silenced[slot] = true;
    target->dirty = false;
    platform::BufferCaps caps;
    if (mixer.GetCaps(id, &caps) != platform::MIXER_OK) {
        ReportError(SOUNDCAPS_FAILED);
        return;
    }
    const uint32_t frameBytes = BytesPerFrame(*target);
    if (frameBytes == 0 || caps.bufferBytes / frameBytes != static_cast<uint32_t>(target->frames))
        ReportError(SOUNDBUFLEN_FAILED);

    void* region = nullptr;
    uint32_t regionBytes = 0;
    int result = mixer.Lock(id, 0, caps.bufferBytes, &region, &regionBytes);
    for (int retries = 0; result == platform::MIXER_BUFFER_LOST && retries < LOCK_RETRIES; ++retries) {
        mixer.Restore(id);
        result = mixer.Lock(id, 0, caps.bufferBytes, &region, &regionBytes);
    }
    if (result != platform::MIXER_OK) {
        status = LockFailureStatus(result, status);
        ShowError();
        return;
    }

    // The samples in file order; never more than the sound holds or the region takes.
    const uint64_t sampleBytes = target->bitsPerSample <= 8 ? 1 : 2;
    const uint64_t frames = target->frames > 0 ? static_cast<uint64_t>(target->frames) : 0;
    uint64_t bytes = frames * target->channels * sampleBytes;
    const uint64_t held =
        target->data != nullptr && target->dataBytes > 0 ? static_cast<uint64_t>(target->dataBytes) : 0;
    if (bytes > held) bytes = held;
    if (bytes > regionBytes) bytes = regionBytes;
    if (bytes > 0) std::memcpy(region, target->data, bytes);
    mixer.Unlock(id, region, regionBytes);
    sound.silenced[slot] = false;
}

namespace {

// Uploads the sound when it has no buffer here or changed since; returns its mixer buffer,
// or -1 when there is none to use (sound off, creation failed, or capabilities or lock
// failed since it was last loaded).
MixerBufferId ReadyBuffer(WinDX& engine, SoundX* target) {
    SoundGroup& group = engine.sound;
    if (!group.ready || group.mixer == nullptr || target == nullptr) return -1;
    if (SlotOf(group, target) < 0 || target->dirty) engine.UploadSound(target);
    const int32_t slot = SlotOf(group, target);
    if (slot < 0 || target->dirty || group.silenced[slot]) return -1;
    return group.buffers[slot];
}

}  // namespace

void WinDX::PlaySound(SoundX* target, bool keepPosition) {
    const MixerBufferId id = ReadyBuffer(*this, target);
    if (id < 0) return;
    if (!keepPosition) sound.mixer->SetCurrentPosition(id, 0);
    sound.mixer->Play(id);
}

void WinDX::PlaySound(SoundX* target, bool keepPosition, float volume, float pan) {
    const MixerBufferId id = ReadyBuffer(*this, target);
    if (id < 0) return;
    if (!keepPosition) sound.mixer->SetCurrentPosition(id, 0);
    // Volume 1 is full (0 hundredths of a decibel), 0 is −50 dB; above 1 the mixer refuses.
    sound.mixer->SetVolume(id, Truncate(volume * 5000.0f - 5000.0f));
    sound.mixer->SetPan(id, Truncate(pan * 10000.0f));
    sound.mixer->Play(id);
}

void WinDX::RewindSound(SoundX* target) {
    const MixerBufferId id = ReadyBuffer(*this, target);
    if (id < 0) return;
    sound.mixer->SetCurrentPosition(id, 0);
}

void WinDX::ForgetSound(SoundX* target) {
    if (target == nullptr) return;
    const int32_t slot = SlotOf(sound, target);
    if (slot < 0) return;
    // The slot stays, empty: slot numbers are handed out in order and never reused.
    if (sound.buffers[slot] >= 0 && sound.mixer != nullptr) sound.mixer->ReleaseBuffer(sound.buffers[slot]);
    sound.sounds[slot] = nullptr;
    sound.buffers[slot] = -1;
    target->bufferIndex = -1;
}

void WinDX::StopSound(SoundX* target) {
    if (!sound.ready || sound.mixer == nullptr || target == nullptr) return;
    const int32_t slot = SlotOf(sound, target);
    if (slot < 0 || sound.buffers[slot] < 0) return;
    sound.mixer->Stop(sound.buffers[slot]);
}

// Percent of full amplitude as hundredths of a decibel: 20 · log10(percent / 100) dB, so 50
// is −6.02 dB; 0 is silence.
int32_t PercentToHundredths(int percent) {
    if (percent <= 0) return platform::MIXER_VOLUME_MIN;
    if (percent >= 100) return platform::MIXER_VOLUME_MAX;
    const double hundredths = 2000.0 * std::log10(percent / 100.0);
    return std::max(platform::MIXER_VOLUME_MIN, static_cast<int32_t>(std::lround(hundredths)));
}

// The player's levels live in the process mixer, which keeps them while its device is
// closed and opened again, so they hold from before the sound stage to the end.
void ApplySoundSettings(const Settings& settings) {
    Mixer& mixer = platform::ProcessMixer();
    const int32_t music =
        settings.muted ? platform::MIXER_VOLUME_MIN : PercentToHundredths(settings.musicVolume);
    const int32_t effects =
        settings.muted ? platform::MIXER_VOLUME_MIN : PercentToHundredths(settings.effectsVolume);
    mixer.SetGroupLevel(platform::MIXER_GROUP_MUSIC, music);
    mixer.SetGroupLevel(platform::MIXER_GROUP_EFFECTS, effects);
}
