// Loading TIFF files written by libtiff in its default strips: a 1,024 × 768 8-bit RGB
// screen into RGB triples, and a 256 × 256 8-bit RGBA sprite (the layout of the game's own
// sprites, read row by row) into RGB triples and an alpha plane. The engine's reader against
// libtiff's scanline reader on the same files, each allocating its picture per load.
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
constexpr int SPRITE = 256;

// Writes an uncompressed, contiguous 8-bit RGB or RGBA file whose byte i of row y is (i · 7 + y ·
// 3) mod 256, for example i = 40, y = 1 gives 283 → 27. If libtiff cannot open the path, no file
// is written, and both loaders later skip with an error.
void WriteFile(const std::string& path, int width, int height, int samples) {
    TIFF* tif = TIFFOpen(path.c_str(), "wl");
    if (tif == nullptr) return;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // Marking the fourth sample as unassociated alpha is what lets readers treat it as alpha
    // rather than as a fourth colour.
    if (samples == 4) {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // Passing 0 lets libtiff choose the strip height itself.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> row(static_cast<size_t>(width) * samples);
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 3);
        TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0);
    }
    TIFFClose(tif);
}

// The files, written once into a temporary folder that is removed at exit.
struct BenchFiles {
    BenchFiles() {
        // mkdtemp fills in the XXXXXX in place; if it fails, folder stays "/tmp" and the files go
        // straight there.
        char pattern[] = "/tmp/zorva-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) folder = pattern;
        screen = folder + "/picture.tif";
        sprite = folder + "/sprite.tif";
        WriteFile(screen, WIDTH, HEIGHT, 3);
        WriteFile(sprite, SPRITE, SPRITE, 4);
        // The engine's reader runs on the headless backend, reset here so it prints no message
        // boxes while loading.
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
    }
    ~BenchFiles() {
        unlink(screen.c_str());
        unlink(sprite.c_str());
        rmdir(folder.c_str());
    }
    std::string folder = "/tmp";
    std::string screen, sprite;
};

// The function-local static writes the files on the first benchmark to ask for them; its
// destructor deletes them at program exit.
const BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

// bytes is the decoded size, so the reported throughput counts output bytes. Each iteration builds
// a fresh Image, so its allocation and release are timed too.
void ZorvaLoads(benchmark::State& state, const std::string& path, int64_t bytes) {
    for (auto _ : state) {
        Image image;
        if (!LoadTiff(path.c_str(), &image)) state.SkipWithError("the engine could not read the file");
        benchmark::DoNotOptimize(image.pixels);
        benchmark::DoNotOptimize(image.alpha);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// libtiff's scanlines into the same form as the engine's: RGB triples and, for a file with
// alpha, a separate alpha plane.
void LibtiffLoads(benchmark::State& state, const std::string& path, int64_t bytes) {
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        if (tif == nullptr) {
            state.SkipWithError("libtiff could not open the file");
            // Skipping only marks the run, so the break is needed to stop the loop from using a
            // null handle.
            break;
        }
        uint32_t w = 0, h = 0;
        uint16_t samples = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        // The Defaulted getter still yields a value when the tag is absent from the file.
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        size_t count = static_cast<size_t>(w) * h;
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[count * 3]);
        std::unique_ptr<uint8_t[]> alpha(samples == 4 ? new uint8_t[count] : nullptr);
        // Three samples are already RGB triples, so each scanline is read straight into its place
        // in pixels with no copy.
        if (samples == 3) {
            for (uint32_t y = 0; y < h; ++y)
                TIFFReadScanline(tif, pixels.get() + static_cast<size_t>(y) * w * 3, y, 0);
        } else {
            // For four samples, one reused row buffer is split per pixel: x = 2 takes row[8..10]
            // into rgb[6..8] and row[11] into a[2].
            std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
            for (uint32_t y = 0; y < h; ++y) {
                TIFFReadScanline(tif, row.data(), y, 0);
                uint8_t* rgb = pixels.get() + static_cast<size_t>(y) * w * 3;
                uint8_t* a = alpha.get() + static_cast<size_t>(y) * w;
                for (uint32_t x = 0; x < w; ++x) {
                    rgb[3 * x] = row[4 * x];
                    rgb[3 * x + 1] = row[4 * x + 1];
                    rgb[3 * x + 2] = row[4 * x + 2];
                    a[x] = row[4 * x + 3];
                }
            }
        }
        TIFFClose(tif);
        benchmark::DoNotOptimize(pixels.get());
        benchmark::DoNotOptimize(alpha.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The screen counts 1,024 · 768 · 3 = 2,359,296 bytes; the sprite counts 256 · 256 · 4 = 262,144,
// the same total as its RGB triples plus its alpha plane.
void BM_LoadTiff_Zorva(benchmark::State& state) { ZorvaLoads(state, Files().screen, WIDTH * HEIGHT * 3); }
void BM_LoadTiff_libtiff(benchmark::State& state) { LibtiffLoads(state, Files().screen, WIDTH * HEIGHT * 3); }
void BM_LoadTiff_RGBA_Zorva(benchmark::State& state) {
    ZorvaLoads(state, Files().sprite, SPRITE * SPRITE * 4);
}
void BM_LoadTiff_RGBA_libtiff(benchmark::State& state) {
    LibtiffLoads(state, Files().sprite, SPRITE * SPRITE * 4);
}

}  // namespace

BENCHMARK(BM_LoadTiff_Zorva);
BENCHMARK(BM_LoadTiff_libtiff);
BENCHMARK(BM_LoadTiff_RGBA_Zorva);
BENCHMARK(BM_LoadTiff_RGBA_libtiff);
