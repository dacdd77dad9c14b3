// libFuzzer target for zorva-asset's PPM reader: each input is read from an in-memory
// stream by the same code the tool runs; a picture read must hold exactly the samples its
// header announced.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/image.h"
#include "tools/asset/ppm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty stream stands in for the empty file.
    std::FILE* stream =
        size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
    if (stream == nullptr) return 0;
    Image image;
    std::string problem;
    bool read = ppm::Read(stream, &image, &problem);
    std::fclose(stream);
    if (read) {
        // Touch every sample, so a buffer shorter than the header's size shows under ASan.
        unsigned sum = 0;
        for (size_t i = 0; i < image.PixelCount() * 3; ++i) sum += image.pixels[i];
        if (image.format != FORMAT_24BIT || image.PixelCount() * 3 > size || sum > 255u * size)
            __builtin_trap();
    } else if (problem.empty()) {
        __builtin_trap();
    }
    return 0;
}
