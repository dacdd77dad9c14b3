// The shared software mixer: buffer bookkeeping on the game's thread, mixing on the
// device's thread. See mixer.h for the threading rules.
#include "engine/platform/mixer.h"

#include <cmath>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Gains are fixed-point with 20 fraction bits: fine enough that −100 dB still differs
// from silence, and a 16-bit sample times a gain stays far inside 64 bits.
constexpr int GAIN_SHIFT = 20;
constexpr int64_t GAIN_ONE = int64_t(1) << GAIN_SHIFT;
constexpr int64_t GAIN_ROUND = GAIN_ONE / 2;

// Positions are frames in 32.32 fixed point; interpolation uses the top 15 fraction bits.
constexpr int POSITION_SHIFT = 32;
constexpr int FRACTION_BITS = 15;

int32_t Gain(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= MIXER_VOLUME_MIN) return 0;  // the floor is silence
    double amplitude = std::pow(10.0, hundredthsOfDecibel / 2000.0);
    return static_cast<int32_t>(std::lround(amplitude * static_cast<double>(GAIN_ONE)));
}

bool ValidFormat(const WaveFormat& format) {
    if (format.formatTag != 1 || format.extraBytes != 0) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.blockAlign != format.channels * format.bitsPerSample / 8) return false;
    if (format.samplesPerSecond < MIXER_RATE_MIN || format.samplesPerSecond > MIXER_RATE_MAX) return false;
    return format.bytesPerSecond == format.samplesPerSecond * format.blockAlign;
}

// One sample as a signed 16-bit value: 8-bit data is unsigned with 0x80 as silence,
// 16-bit data is signed little-endian (assembled from bytes, so any host reads it alike).
template <bool Sixteen>
inline int32_t Sample(const uint8_t* at) {
    if constexpr (Sixteen) {
        return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
    } else {
        return (static_cast<int32_t>(at[0]) - 128) * 256;
    }
}

inline int32_t Interpolate(int32_t from, int32_t to, int32_t fraction) {
    return from + static_cast<int32_t>((static_cast<int64_t>(to - from) * fraction) >> FRACTION_BITS);
}

inline int32_t Scale(int32_t sample, int32_t gain) {
    return static_cast<int32_t>((static_cast<int64_t>(sample) * gain + GAIN_ROUND) >> GAIN_SHIFT);
}

// The limiter's knee: 32,768 · 10^(−6/20) rounded up, so every magnitude below −6 dBFS
// passes unchanged.
constexpr int32_t LIMIT_KNEE = 16423;
constexpr int32_t LIMIT_CEILING = INT16_MAX;

}  // namespace

// Above the knee the magnitude follows knee + room · tanh(excess / room), room being the
// distance from the knee to full scale: value and slope meet the straight line at the knee
// (tanh starts at 0 with slope 1), and the curve only approaches full scale, so a sum of
// loud sounds bends instead of clipping (twice full scale comes out just under it). Full scale in gives −1.1
// dBFS out.
int16_t SoftLimit(int32_t value) {
    const int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    if (magnitude < LIMIT_KNEE) return static_cast<int16_t>(value);
    constexpr double ROOM = LIMIT_CEILING - LIMIT_KNEE;
    const double bent = LIMIT_KNEE + ROOM * std::tanh(static_cast<double>(magnitude - LIMIT_KNEE) / ROOM);
    const int32_t limited = static_cast<int32_t>(std::lround(bent));
    return static_cast<int16_t>(value < 0 ? -limited : limited);
}

namespace {

// What the callback reads and advances for one buffer.
struct Voice {
    const uint8_t* bytes = nullptr;
    uint32_t frames = 0;
    uint32_t rate = 0;      // the buffer's samples per second
    uint64_t position = 0;  // frames, 32.32 fixed point
    int32_t gainLeft = static_cast<int32_t>(GAIN_ONE);
    int32_t gainRight = static_cast<int32_t>(GAIN_ONE);
    bool playing = false;
};

using VoiceMixer = void (*)(Voice& voice, uint64_t step, int32_t* accumulator, int frames);

// Adds up to `frames` output frames of one voice into the accumulator and advances it.
// Resamples by linear interpolation; the last frame is held for the final step.
template <bool Sixteen, int Channels>
void MixVoice(Voice& voice, uint64_t step, int32_t* accumulator, int frames) {
    constexpr size_t SAMPLE_BYTES = Sixteen ? 2 : 1;
    constexpr size_t BLOCK = SAMPLE_BYTES * Channels;
    const uint8_t* bytes = voice.bytes;
    const uint32_t last = voice.frames - 1;
    const uint64_t end = static_cast<uint64_t>(voice.frames) << POSITION_SHIFT;
    const int32_t gainLeft = voice.gainLeft, gainRight = voice.gainRight;
    uint64_t at = voice.position;
    for (int i = 0; i < frames && at < end; ++i) {
        const uint32_t index = static_cast<uint32_t>(at >> POSITION_SHIFT);
        const uint32_t next = index < last ? index + 1 : index;
        const int32_t fraction =
            static_cast<int32_t>((at >> (POSITION_SHIFT - FRACTION_BITS)) & ((1 << FRACTION_BITS) - 1));
        const uint8_t* here = bytes + index * BLOCK;
        const uint8_t* there = bytes + next * BLOCK;
        const int32_t left = Interpolate(Sample<Sixteen>(here), Sample<Sixteen>(there), fraction);
        int32_t right = left;
        if constexpr (Channels == 2)
            right = Interpolate(Sample<Sixteen>(here + SAMPLE_BYTES), Sample<Sixteen>(there + SAMPLE_BYTES),
                                fraction);
        accumulator[2 * i] += Scale(left, gainLeft);
        accumulator[2 * i + 1] += Scale(right, gainRight);
        at += step;
    }
    if (at >= end) {
        // Played to the end: the buffer stops and goes back to its start.
        voice.playing = false;
        at = 0;
    }
    voice.position = at;
}

// The loop for a format, chosen once when the buffer is made.
VoiceMixer MixerFor(const WaveFormat& format) {
    if (format.bitsPerSample == 16) return format.channels == 2 ? MixVoice<true, 2> : MixVoice<true, 1>;
    return format.channels == 2 ? MixVoice<false, 2> : MixVoice<false, 1>;
}

}  // namespace

struct Mixer::Buffer {
    BufferDescription description;
    std::unique_ptr<uint8_t[]> bytes;
    Voice voice;
    VoiceMixer mix = nullptr;
    int32_t volume = 0;  // hundredths of a decibel
    int32_t pan = 0;
    int group = MIXER_GROUP_EFFECTS;
    bool locked = false;  // the game is writing the samples; Mix skips the buffer
    bool lost = false;
    int restoresLeft = 0;

    // groupLevel: the level of the buffer's group, added to its own volume.
    void UpdateGains(int32_t groupLevel) {
        // A positive pan attenuates the left side by that many hundredths, a negative one
        // the right side.
        const int32_t level = volume + groupLevel;
        voice.gainLeft = Gain(level - (pan > 0 ? pan : 0));
        voice.gainRight = Gain(level + (pan < 0 ? pan : 0));
    }
};

Mixer::Mixer() = default;

Mixer::~Mixer() { Close(); }

Mixer& ProcessMixer() {
    static Mixer* mixer = new Mixer;
    return *mixer;
}

void Mixer::LockDevice() {
    if (system != nullptr) system->LockAudio();
}

void Mixer::UnlockDevice() {
    if (system != nullptr) system->UnlockAudio();
}

int Mixer::Open(Platform& platformSystem) {
    Close();
    int rate = 0;
    int result = platformSystem.OpenAudio(AudioCallback, this, &rate);
    if (result != 0) return result;
    system = &platformSystem;
    LockDevice();
    deviceRate = rate;
    UnlockDevice();
    return 0;
}

void Mixer::Close() {
    if (system != nullptr) system->CloseAudio();
    system = nullptr;
    DropBuffers();
}

void Mixer::DropBuffers() {
    // Only called while no device calls Mix.
    buffers.clear();
    for (Injected& failure : injected) failure = Injected{};
    restoreCalls = 0;
}

void Mixer::SetDeviceRate(int rate) {
    LockDevice();
    deviceRate = rate;
    UnlockDevice();
}

int Mixer::ReleaseBuffer(MixerBufferId id) {
    if (Find(id) == nullptr) return MIXER_INVALID_PARAM;
    // Under the device's lock, so that the callback never mixes a buffer being freed.
    LockDevice();
    buffers[static_cast<size_t>(id)].reset();
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::BufferCount() const {
    int count = 0;
    for (const std::unique_ptr<Buffer>& buffer : buffers)
        if (buffer != nullptr) ++count;
    return count;
}

Mixer::Buffer* Mixer::Find(MixerBufferId id) {
    if (id < 0 || static_cast<size_t>(id) >= buffers.size()) return nullptr;
    return buffers[static_cast<size_t>(id)].get();
}

int Mixer::TakeInjected(MixerOperation operation) {
    Injected& failure = injected[static_cast<int>(operation)];
    if (failure.count <= 0) return MIXER_OK;
    --failure.count;
    return failure.result;
}

void Mixer::FailNext(MixerOperation operation, int result, int count) {
    injected[static_cast<int>(operation)] = Injected{result, count};
}

int Mixer::CreateBuffer(const BufferDescription& description, MixerBufferId* id) {
    if (id == nullptr) return MIXER_INVALID_PARAM;
    *id = -1;
    if (int failure = TakeInjected(MixerOperation::Create); failure != MIXER_OK) return failure;
    const WaveFormat& format = description.format;
    if (description.size != sizeof(BufferDescription) || !ValidFormat(format)) return MIXER_INVALID_PARAM;
    if (description.bufferBytes < format.blockAlign || description.bufferBytes > MIXER_MAX_BUFFER_BYTES ||
        description.bufferBytes % format.blockAlign != 0)
        return MIXER_INVALID_PARAM;

    // Allocation happens here on the game's thread, never in the callback.
    auto buffer = std::unique_ptr<Buffer>(new (std::nothrow) Buffer);
    if (buffer == nullptr) return MIXER_OUT_OF_MEMORY;
    buffer->bytes.reset(new (std::nothrow) uint8_t[description.bufferBytes]);
    if (buffer->bytes == nullptr) return MIXER_OUT_OF_MEMORY;
    std::memset(buffer->bytes.get(), format.bitsPerSample == 8 ? 0x80 : 0x00, description.bufferBytes);
    buffer->description = description;
    buffer->voice.bytes = buffer->bytes.get();
    buffer->voice.frames = description.bufferBytes / format.blockAlign;
    buffer->voice.rate = format.samplesPerSecond;
    buffer->UpdateGains(groupLevels[buffer->group]);
    buffer->mix = MixerFor(format);

    LockDevice();
    buffers.push_back(std::move(buffer));
    *id = static_cast<MixerBufferId>(buffers.size() - 1);
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::GetCaps(MixerBufferId id, BufferCaps* caps) {
    if (int failure = TakeInjected(MixerOperation::Caps); failure != MIXER_OK) return failure;
    Buffer* buffer = Find(id);
    if (buffer == nullptr || caps == nullptr || caps->size != sizeof(BufferCaps)) return MIXER_INVALID_PARAM;
    caps->flags = buffer->description.flags;
    caps->bufferBytes = buffer->description.bufferBytes;
    caps->unlockTransferRate = 0;
    caps->playCpuOverhead = 0;
    return MIXER_OK;
}

int Mixer::Lock(MixerBufferId id, uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) {
    if (int failure = TakeInjected(MixerOperation::Lock); failure != MIXER_OK) return failure;
    Buffer* buffer = Find(id);
    if (buffer == nullptr || region == nullptr || regionBytes == nullptr) return MIXER_INVALID_PARAM;
    if (buffer->lost) return MIXER_BUFFER_LOST;
    if (buffer->locked) return MIXER_INVALID_CALL;
    if (bytes == 0 || static_cast<uint64_t>(offset) + bytes > buffer->description.bufferBytes)
        return MIXER_INVALID_PARAM;
    LockDevice();
    buffer->locked = true;
    UnlockDevice();
    *region = buffer->bytes.get() + offset;
    *regionBytes = bytes;
    return MIXER_OK;
}

int Mixer::Unlock(MixerBufferId id, void* region, uint32_t bytes) {
    (void)bytes;
    Buffer* buffer = Find(id);
    if (buffer == nullptr || region == nullptr) return MIXER_INVALID_PARAM;
    if (!buffer->locked) return MIXER_INVALID_CALL;
    LockDevice();
    buffer->locked = false;
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::Restore(MixerBufferId id) {
    ++restoreCalls;
    Buffer* buffer = Find(id);
    if (buffer == nullptr) return MIXER_INVALID_PARAM;
    if (!buffer->lost) return MIXER_OK;
    if (--buffer->restoresLeft > 0) return MIXER_BUFFER_LOST;
    LockDevice();
    buffer->lost = false;
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::LoseBuffer(MixerBufferId id, int restoresNeeded) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr) return MIXER_INVALID_PARAM;
    LockDevice();
    buffer->lost = restoresNeeded > 0;
    buffer->restoresLeft = restoresNeeded;
    buffer->voice.playing = false;  // a lost buffer falls silent
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::SetCurrentPosition(MixerBufferId id, uint32_t byteOffset) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr || byteOffset >= buffer->description.bufferBytes) return MIXER_INVALID_PARAM;
    LockDevice();
    buffer->voice.position = static_cast<uint64_t>(byteOffset / buffer->description.format.blockAlign)
                             << POSITION_SHIFT;
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::GetCurrentPosition(MixerBufferId id, uint32_t* byteOffset) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr || byteOffset == nullptr) return MIXER_INVALID_PARAM;
    LockDevice();
    uint64_t frame = buffer->voice.position >> POSITION_SHIFT;
    UnlockDevice();
    *byteOffset = static_cast<uint32_t>(frame * buffer->description.format.blockAlign);
    return MIXER_OK;
}

int Mixer::SetVolume(MixerBufferId id, int32_t hundredthsOfDecibel) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr) return MIXER_INVALID_PARAM;
    if (!(buffer->description.flags & MIXER_CTRL_VOLUME)) return MIXER_INVALID_CALL;
    if (hundredthsOfDecibel < MIXER_VOLUME_MIN || hundredthsOfDecibel > MIXER_VOLUME_MAX)
        return MIXER_INVALID_PARAM;  // refused: the previous volume stays
    LockDevice();
    buffer->volume = hundredthsOfDecibel;
    buffer->UpdateGains(groupLevels[buffer->group]);
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::GetVolume(MixerBufferId id, int32_t* hundredthsOfDecibel) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr || hundredthsOfDecibel == nullptr) return MIXER_INVALID_PARAM;
    *hundredthsOfDecibel = buffer->volume;
    return MIXER_OK;
}

int Mixer::SetPan(MixerBufferId id, int32_t pan) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr) return MIXER_INVALID_PARAM;
    if (!(buffer->description.flags & MIXER_CTRL_PAN)) return MIXER_INVALID_CALL;
    if (pan < MIXER_PAN_LEFT || pan > MIXER_PAN_RIGHT) return MIXER_INVALID_PARAM;
    LockDevice();
    buffer->pan = pan;
    buffer->UpdateGains(groupLevels[buffer->group]);
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::GetPan(MixerBufferId id, int32_t* pan) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr || pan == nullptr) return MIXER_INVALID_PARAM;
    *pan = buffer->pan;
    return MIXER_OK;
}

int Mixer::SetGroup(MixerBufferId id, int group) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr || group < 0 || group >= MIXER_GROUP_COUNT) return MIXER_INVALID_PARAM;
    LockDevice();
    buffer->group = group;
    buffer->UpdateGains(groupLevels[group]);
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::SetGroupLevel(int group, int32_t hundredthsOfDecibel) {
    if (group < 0 || group >= MIXER_GROUP_COUNT) return MIXER_INVALID_PARAM;
    if (hundredthsOfDecibel < MIXER_VOLUME_MIN) hundredthsOfDecibel = MIXER_VOLUME_MIN;
    if (hundredthsOfDecibel > MIXER_VOLUME_MAX) hundredthsOfDecibel = MIXER_VOLUME_MAX;
    LockDevice();
    groupLevels[group] = hundredthsOfDecibel;
    for (const std::unique_ptr<Buffer>& buffer : buffers)
        if (buffer != nullptr && buffer->group == group) buffer->UpdateGains(hundredthsOfDecibel);
    UnlockDevice();
    return MIXER_OK;
}

int32_t Mixer::GroupLevel(int group) const {
    return group >= 0 && group < MIXER_GROUP_COUNT ? groupLevels[group] : MIXER_VOLUME_MIN;
}

int Mixer::Play(MixerBufferId id) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr) return MIXER_INVALID_PARAM;
    if (buffer->lost) return MIXER_BUFFER_LOST;
    LockDevice();
    buffer->voice.playing = true;
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::Stop(MixerBufferId id) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr) return MIXER_INVALID_PARAM;
    LockDevice();
    buffer->voice.playing = false;
    UnlockDevice();
    return MIXER_OK;
}

int Mixer::IsPlaying(MixerBufferId id, bool* playing) {
    Buffer* buffer = Find(id);
    if (buffer == nullptr || playing == nullptr) return MIXER_INVALID_PARAM;
    LockDevice();
    *playing = buffer->voice.playing;
    UnlockDevice();
    return MIXER_OK;
}

void Mixer::AudioCallback(void* user, int16_t* stereoOut, int frames) {
    static_cast<Mixer*>(user)->Mix(stereoOut, frames);
}

void Mixer::Mix(int16_t* stereoOut, int frames) {
    while (frames > 0) {
        int chunk = frames < CHUNK_FRAMES ? frames : CHUNK_FRAMES;
        MixChunk(stereoOut, chunk);
        stereoOut += 2 * chunk;
        frames -= chunk;
    }
}

void Mixer::MixChunk(int16_t* stereoOut, int frames) {
    std::memset(accumulator, 0, sizeof(int32_t) * 2 * static_cast<size_t>(frames));
    if (deviceRate > 0) {
        for (const std::unique_ptr<Buffer>& buffer : buffers) {
            if (buffer == nullptr) continue;  // released
            Voice& voice = buffer->voice;
            if (!voice.playing || buffer->locked || buffer->lost) continue;
            const uint64_t step =
                (static_cast<uint64_t>(voice.rate) << POSITION_SHIFT) / static_cast<uint64_t>(deviceRate);
            buffer->mix(voice, step, accumulator, frames);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = SoftLimit(accumulator[i]);
}

}  // namespace platform
