// tiff2ppm and ppm2tiff: pictures between the engine's TIFF codec and binary PPM/PGM files,
// so that artists can look at what the reader makes of a file and turn any picture into a
// file the game loads. Both go through the engine's own LoadTiff and SaveTiff.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/tiff.h"
#include "tools/asset/commands.h"
#include "tools/asset/ppm.h"

namespace {

bool WritePnm(const char* path, const char* magic, int width, int height, const uint8_t* data, size_t bytes) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "zorva-asset: cannot write %s\n", path);
        return false;
    }
    std::fprintf(out, "%s\n%d %d\n255\n", magic, width, height);
    bool ok = std::fwrite(data, 1, bytes, out) == bytes;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "zorva-asset: cannot write %s\n", path);
    return ok;
}

// Reads a binary PPM file into an image of RGB triples.
bool ReadPpm(const char* path, Image* image) {
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "zorva-asset: cannot read %s\n", path);
        return false;
    }
    std::string problem;
    bool ok = ppm::Read(in, image, &problem);
    std::fclose(in);
    if (!ok) std::fprintf(stderr, "zorva-asset: %s: %s\n", path, problem.c_str());
    return ok;
}

}  // namespace

int TiffToPpm(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zorva-asset tiff2ppm IN.tif OUT.ppm [ALPHA.pgm]\n");
        return 2;
    }
    Image image;
    // The reader shows its own message when it refuses the file.
    if (!LoadTiff(argv[0], &image)) return 1;
    if (!WritePnm(argv[1], "P6", image.width, image.height, image.pixels, image.PixelCount() * 3)) return 1;
    if (argc == 3) {
        // A file without an alpha sample is opaque everywhere.
        std::vector<uint8_t> alpha(image.PixelCount(), 255);
        if (image.format & FORMAT_ALPHA) alpha.assign(image.alpha, image.alpha + image.PixelCount());
        if (!WritePnm(argv[2], "P5", image.width, image.height, alpha.data(), alpha.size())) return 1;
    }
    return 0;
}

int PpmToTiff(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva-asset ppm2tiff IN.ppm OUT.tif\n");
        return 2;
    }
    Image image;
    if (!ReadPpm(argv[0], &image)) return 1;
    // Checked here so that an unwritable path is a message, not the file layer's ending.
    std::FILE* probe = std::fopen(argv[1], "wb");
    if (probe == nullptr) {
        std::fprintf(stderr, "zorva-asset: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(probe);
    if (!SaveTiff(argv[1], &image)) {
        std::fprintf(stderr, "zorva-asset: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
