// The software mixer both backends share: sound buffers in PCM (8-bit unsigned or 16-bit
// signed, mono or stereo, any rate), each played once from its position with a volume in
// hundredths of a decibel and a pan, resampled to the device rate and summed into the
// device's stereo 16-bit stream. Its operations and results follow what the sound layer
// expects of a platform mixer: create a buffer, read its capabilities, lock and unlock a
// region, position, volume, pan, play, stop, restore a lost buffer.
//
// Threads: every operation runs on the game's thread and changes state under the audio
// lock of the platform the mixer was opened on; the device's thread runs Mix through
// AudioCallback, which never allocates. A locked buffer is skipped by Mix, so the game
// may write its samples without holding the audio lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/platform.h"

namespace platform {

// Results of the mixer's operations: 0 is success, negative values name the failure.
enum MixerResult : int32_t {
    MIXER_OK = 0,
    MIXER_FAILED = -1,           // a failure without a more precise name
    MIXER_BUFFER_LOST = -2,      // the buffer must be restored before it can be used
    MIXER_INVALID_CALL = -3,     // the call is not valid in the buffer's state
    MIXER_INVALID_PARAM = -4,    // an argument is out of range
    MIXER_PRIORITY_NEEDED = -5,  // a higher cooperative level is needed
    MIXER_OUT_OF_MEMORY = -6,
};

// Controls a buffer is created with (the capability flags of its description).
enum MixerBufferFlag : uint32_t {
    MIXER_CTRL_FREQUENCY = 0x20,
    MIXER_CTRL_PAN = 0x40,
    MIXER_CTRL_VOLUME = 0x80,
};

// Groups of buffers with a level of their own, added to each buffer's volume: the
// player's music and effects volumes.
enum MixerGroup : int {
    MIXER_GROUP_EFFECTS = 0,  // every buffer starts here
    MIXER_GROUP_MUSIC = 1,
    MIXER_GROUP_COUNT = 2,
};

constexpr int32_t MIXER_VOLUME_MIN = -10000;  // hundredths of a decibel; silence
constexpr int32_t MIXER_VOLUME_MAX = 0;       // full volume
constexpr int32_t MIXER_PAN_LEFT = -10000;    // right side silenced
constexpr int32_t MIXER_PAN_RIGHT = 10000;    // left side silenced
constexpr uint32_t MIXER_RATE_MIN = 100;      // samples per second a buffer may have
constexpr uint32_t MIXER_RATE_MAX = 200000;
constexpr uint32_t MIXER_MAX_BUFFER_BYTES = 64u << 20;  // the largest buffer the mixer makes

// The PCM layout of a buffer's samples.
struct WaveFormat {
    uint16_t formatTag = 1;  // 1: PCM, the only layout the mixer plays
    uint16_t channels = 0;   // 1 or 2
    uint32_t samplesPerSecond = 0;
    uint32_t bytesPerSecond = 0;  // samplesPerSecond × blockAlign
    uint16_t blockAlign = 0;      // bytes per frame: channels × bitsPerSample / 8
    uint16_t bitsPerSample = 0;   // 8 (unsigned) or 16 (signed, little-endian)
    uint16_t extraBytes = 0;      // must be 0
};

struct BufferDescription {
    uint32_t size = sizeof(BufferDescription);
    uint32_t flags = 0;        // MixerBufferFlag bits
    uint32_t bufferBytes = 0;  // a whole number of frames
    WaveFormat format;
};

// What GetCaps reports; its size field must hold sizeof(BufferCaps), which is 20.
struct BufferCaps {
    uint32_t size = sizeof(BufferCaps);
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    uint32_t unlockTransferRate = 0;  // not measured; always 0
    uint32_t playCpuOverhead = 0;     // not measured; always 0
};
static_assert(sizeof(BufferCaps) == 20, "the capability record is 20 bytes");

using MixerBufferId = int32_t;  // index of a buffer; never reused until the mixer is opened again

// Operations a test can make fail (FailNext).
enum class MixerOperation { Create, Caps, Lock };

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Drops every buffer and opens the platform's audio device with this mixer's
    // callback. Returns 0, or the platform's failure (the mixer stays closed).
    int Open(Platform& system);
    // Closes the device (if open) and drops every buffer.
    void Close();
    bool IsOpen() const { return system != nullptr; }
    int DeviceRate() const { return deviceRate; }

    // Buffers. Results are MixerResult values.
    int CreateBuffer(const BufferDescription& description, MixerBufferId* id);
    int GetCaps(MixerBufferId id, BufferCaps* caps);
    // One writable region of `bytes` bytes from `offset`; the buffer stays silent (Mix
    // skips it) until Unlock.
    int Lock(MixerBufferId id, uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes);
    int Unlock(MixerBufferId id, void* region, uint32_t bytes);
    int Restore(MixerBufferId id);
    int SetCurrentPosition(MixerBufferId id, uint32_t byteOffset);
    int GetCurrentPosition(MixerBufferId id, uint32_t* byteOffset);
    int SetVolume(MixerBufferId id, int32_t hundredthsOfDecibel);
    int GetVolume(MixerBufferId id, int32_t* hundredthsOfDecibel);
    int SetPan(MixerBufferId id, int32_t pan);
    int GetPan(MixerBufferId id, int32_t* pan);
    int SetGroup(MixerBufferId id, int group);
    // The group's level in hundredths of a decibel, held to [MIN, MAX]; MIN silences the
    // group. Levels stay when the mixer is closed and opened again.
    int SetGroupLevel(int group, int32_t hundredthsOfDecibel);
    int32_t GroupLevel(int group) const;
    int Play(MixerBufferId id);  // once, from the current position; a playing buffer goes on
    int Stop(MixerBufferId id);  // keeps the position
    int IsPlaying(MixerBufferId id, bool* playing);
    // Frees a buffer (stopping it); its id then names no buffer.
    int ReleaseBuffer(MixerBufferId id);
    int BufferCount() const;  // buffers that exist (made and not released)

    // Fills `frames` stereo frames at the device rate with the sum of every playing
    // buffer, through the soft limiter (SoftLimit) into 16 bits. Runs on the device's thread; never
    // allocates.
    void Mix(int16_t* stereoOut, int frames);
    static void AudioCallback(void* user, int16_t* stereoOut, int frames);
    // For a mixer that is driven without a device (benchmarks, unit tests).
    void SetDeviceRate(int rate);

    // Test knobs: the buffer is lost until Restore has been called `restoresNeeded`
    // times; the next `count` calls of an operation return `result`.
    int LoseBuffer(MixerBufferId id, int restoresNeeded);
    void FailNext(MixerOperation operation, int result, int count = 1);
    int RestoreCalls() const { return restoreCalls; }

private:
    struct Buffer;
    struct Injected {
        int result = MIXER_OK;
        int count = 0;
    };

    Buffer* Find(MixerBufferId id);
    int TakeInjected(MixerOperation operation);
    void LockDevice();
    void UnlockDevice();
    void DropBuffers();
    void MixChunk(int16_t* stereoOut, int frames);

    Platform* system = nullptr;  // the platform whose device calls us; none while closed
    int deviceRate = 0;          // output frames per second
    std::vector<std::unique_ptr<Buffer>> buffers;
    Injected injected[3];
    int restoreCalls = 0;
    int32_t groupLevels[MIXER_GROUP_COUNT] = {};  // hundredths of a decibel
    static constexpr int CHUNK_FRAMES = 512;
    int32_t accumulator[CHUNK_FRAMES * 2];  // the callback's scratch: left, right per frame
};

// The mixer's last stage, one sample of the sum: magnitudes below −6 dBFS pass unchanged;
// louder ones bend smoothly towards full scale (reached only by rounding, at many times
// full scale).
int16_t SoftLimit(int32_t value);

// The mixer of this process, behind the engine's sound device. It is never destroyed, so
// a device thread still running at exit never reads freed memory.
Mixer& ProcessMixer();

}  // namespace platform
