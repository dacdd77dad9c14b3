// One sound loaded from a RIFF WAVE file: PCM samples in memory, played through Zorva.
// Load is the caller-facing wrapper (message boxes, program ending); Decode is the reader
// underneath, which only returns a result, so tests and fuzz targets can drive it.
#pragma once

#include <cstdint>
#include <string>

class File;

// True for a file under Sounds/Background/ (either separator): the game's music.
bool IsMusicFile(const std::string& path);

// What Decode found.
enum WavResult : int {
    WAV_LOADED = 0,       // the sound now holds the file's sound
    WAV_NOT_PCM = 1,      // format tag other than 1; the sound is unchanged
    WAV_UNSUPPORTED = 2,  // PCM that cannot be played (more than 16 bits, too large); unchanged
    WAV_INVALID = 3,      // the fixed header is broken; fatal for Load
};

// Why Decode refused a file, for the debug log: a fixed text and the byte offset.
struct WavProblem {
    const char* what = "";
    int64_t offset = 0;
};

// The largest block of sample data a sound keeps (50 minutes of the game's 8-bit mono at
// 22,050 Hz, 6 minutes of 16-bit stereo at 44,100 Hz); larger files are refused.
constexpr uint32_t WAV_MAX_DATA_BYTES = 64u << 20;

class SoundX {
public:
    SoundX() = default;
    ~SoundX();  // frees the samples and the sound's playback buffer
    // A sound has one slot in Zorva's playback table; copies would share it.
    SoundX(const SoundX&) = delete;
    SoundX& operator=(const SoundX&) = delete;

    // True on success, false (sound unchanged, no message) for a non-PCM file or PCM this
    // engine cannot play. A missing or malformed file shows its box and ends the program.
    bool Load(const char* path);
    // As Load, on a file that is already open for reading (closed afterwards).
    bool Load(File& file);
    // Reads the open file into this sound without any box or ending. The sound changes
    // only when the result is WAV_LOADED; `problem` (optional) explains the others.
    WavResult Decode(File& file, WavProblem* problem = nullptr);

    int32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;
    uint16_t channels = 0;
    float seconds = 0;
    int32_t frames = 0;  // dataBytes / (channels × bitsPerSample / 8)
    int32_t dataBytes = 0;
    uint8_t* data = nullptr;   // samples as stored in the file; nullptr when dataBytes is 0
    int32_t bufferIndex = -1;  // slot in Zorva's playback table; -1 while none
    bool dirty = true;         // the samples must be copied to the buffer before the next play
    bool music = false;        // loaded from Sounds/Background/: played at the music volume
};
