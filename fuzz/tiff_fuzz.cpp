// libFuzzer target for the TIFF reader: each input is handed to the game's own load path
// (LoadTiffFrom) as an in-memory stream, and a loaded picture is then prepared for a draw
// purpose. A prescribed ending is caught, so that it counts as an outcome, not a crash.
#include <cstdint>
#include <cstdio>

#include "engine/ending.h"
#include "engine/file.h"
#include "engine/image.h"
#include "engine/pixelformat.h"
#include "engine/platform/headless/headless.h"
#include "engine/tiff.h"

namespace {

struct Ended {};

[[noreturn]] void ThrowEnding(int) { throw Ended{}; }

// Boxes are recorded, not printed; Reset also forgets the ones recorded so far.
void QuietBackend() {
    platform::HeadlessConfig config;
    config.printMessageBoxes = false;
    platform::HeadlessBackend().Reset(config);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's console lines would bury the fuzzer's own report.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
    SetEndingHandler(ThrowEnding);
    SetPixelFormat(0xF800, 0x07E0, 0x001F);
    QuietBackend();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty stream stands in for the empty file.
    std::FILE* stream = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
    if (stream == nullptr) return 0;
    File file;
    file.AttachStream(stream, FILE_READ | FILE_RANDOM, "fuzz.tif");
    Image image;
    bool loaded = false;
    try {
        loaded = LoadTiffFrom(file, "fuzz.tif", &image);
    } catch (const Ended&) {
        loaded = false;
    }
    if (loaded) image.SetPurpose(DRAW_PLAIN + data[size - 1] % 4);
    QuietBackend();
    return 0;
}
