// Loading a 1,024 × 768 8-bit RGB TIFF file (written by libtiff in its default strips) into
// memory as RGB triples: the engine's reader against libtiff's scanline reader on the same
// file, each allocating its picture per load.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless.h"
#include "engine/tiff.h"

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// The file, written once into a temporary folder that is removed at exit.
struct BenchFile {
    BenchFile() {
        char pattern[] = "/tmp/zorva-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) folder = pattern;
        path = folder + "/picture.tif";
        TIFF* tif = TIFFOpen(path.c_str(), "wl");
        if (tif == nullptr) return;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(WIDTH));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(HEIGHT));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        std::vector<uint8_t> row(WIDTH * 3);
        for (int y = 0; y < HEIGHT; ++y) {
            for (int i = 0; i < WIDTH * 3; ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3);
            TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
        }
        TIFFClose(tif);
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
    }
    ~BenchFile() {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder = "/tmp";
    std::string path;
};

const std::string& PicturePath() {
    static BenchFile file;
    return file.path;
}

void BM_LoadTiff_Zorva(benchmark::State& state) {
    const std::string& path = PicturePath();
    for (auto _ : state) {
        Image image;
        if (!LoadTiff(path.c_str(), &image)) state.SkipWithError("the engine could not read the file");
        benchmark::DoNotOptimize(image.pixels);
    }
    state.SetBytesProcessed(state.iterations() * WIDTH * HEIGHT * 3);
}

void BM_LoadTiff_libtiff(benchmark::State& state) {
    const std::string& path = PicturePath();
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        if (tif == nullptr) {
            state.SkipWithError("libtiff could not open the file");
            break;
        }
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[static_cast<size_t>(w) * h * 3]);
        for (uint32_t y = 0; y < h; ++y) TIFFReadScanline(tif, pixels.get() + static_cast<size_t>(y) * w * 3, y, 0);
        TIFFClose(tif);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(state.iterations() * WIDTH * HEIGHT * 3);
}

}  // namespace

BENCHMARK(BM_LoadTiff_Zorva);
BENCHMARK(BM_LoadTiff_libtiff);
