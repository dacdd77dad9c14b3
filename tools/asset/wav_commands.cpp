// wavinfo: loads a WAV file through the engine's own loader and prints what it holds,
// one name=value per line. A missing or malformed file shows the loader's box and ends
// with its exit status; why a file was refused goes to the error stream.
#include <cstdio>

#include "engine/debuglog.h"
#include "engine/wav.h"
#include "tools/asset/commands.h"

int WavInfo(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: zorva-asset wavinfo FILE.wav\n");
        return 2;
    }
    // The loader says in the log why it refused a file: here, on the error stream.
    debugLog.Attach(stderr);
    SoundX sound;
    const bool loaded = sound.Load(argv[0]);
    std::printf("samplesPerSecond=%d\n", sound.samplesPerSecond);
    std::printf("bitsPerSample=%u\n", static_cast<unsigned>(sound.bitsPerSample));
    std::printf("channels=%u\n", static_cast<unsigned>(sound.channels));
    std::printf("frames=%d\n", sound.frames);
    std::printf("dataBytes=%d\n", sound.dataBytes);
    std::printf("seconds=%g\n", static_cast<double>(sound.seconds));
    std::printf("loaded=%s\n", loaded ? "true" : "false");
    return loaded ? 0 : 1;
}
