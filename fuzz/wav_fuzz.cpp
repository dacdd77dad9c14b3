// libFuzzer target for the WAV loader: the bytes reach SoundX::Load through an in-memory
// stream attached to a File, so the code under test is the code the game runs. The
// program-ending paths (invalid header) throw instead of exiting; message boxes are
// recorded by the headless backend and dropped. After each load the sound's fields must
// agree with each other and with the input's size.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/debuglog.h"
#include "engine/ending.h"
#include "engine/file.h"
#include "engine/platform/headless/headless.h"
#include "engine/wav.h"

namespace {

struct Ended {
    int exitCode;
};

[[noreturn]] void ThrowEnding(int exitCode) { throw Ended{exitCode}; }

platform::HeadlessConfig QuietConfig() {
    platform::HeadlessConfig config;
    config.printMessageBoxes = false;
    return config;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckFields(const SoundX& sound, size_t inputSize) {
    Check(sound.dataBytes >= 0 && static_cast<size_t>(sound.dataBytes) <= inputSize);
    Check((sound.data == nullptr) == (sound.dataBytes == 0));
    const int64_t frameBytes = int64_t{sound.channels} * (sound.bitsPerSample / 8);
    if (frameBytes > 0) Check(int64_t{sound.frames} * frameBytes <= sound.dataBytes);
    // Touch every byte kept, so a buffer shorter than dataBytes shows under ASan.
    unsigned sum = 0;
    for (int32_t i = 0; i < sound.dataBytes; ++i) sum += sound.data[i];
    Check(sum <= 255u * static_cast<unsigned>(sound.dataBytes));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetEndingHandler(ThrowEnding);
    platform::HeadlessBackend().Reset(QuietConfig());
    debugLog.Close();  // a log line per rejected input would only fill the disk
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> input(bytes, bytes + size);
    uint8_t none = 0;
    std::FILE* stream = fmemopen(size > 0 ? input.data() : &none, size, "rb");
    if (stream == nullptr) return 0;
    File file;
    file.AttachStream(stream, FILE_READ | FILE_RANDOM, "fuzz.wav");
    SoundX sound;
    try {
        if (sound.Load(file)) CheckFields(sound, size);
    } catch (const Ended& ended) {
        Check(ended.exitCode == -1);
    }
    if (platform::HeadlessBackend().MessageBoxes().size() > 1000)
        platform::HeadlessBackend().Reset(QuietConfig());
    return 0;
}
