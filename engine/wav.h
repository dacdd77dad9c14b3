// One sound loaded from a RIFF WAVE file: PCM samples in memory, played through Zorva.
#pragma once

#include <cstdint>

class SoundX {
public:
    SoundX() = default;

    // True on success, false (sound unchanged, no message) for a non-PCM file. A missing
    // or malformed file shows its box and ends the program.
    bool Load(const char* path);

    int32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;
    uint16_t channels = 0;
    float seconds = 0;
    int32_t frames = 0;      // dataBytes / (channels × bitsPerSample / 8)
    int32_t dataBytes = 0;
    uint8_t* data = nullptr;  // samples as stored in the file
    int32_t bufferIndex = -1;  // slot in Zorva's playback table; -1 while none
    bool dirty = true;         // the samples must be copied to the buffer before the next play
};
