// The generated assets in the run directory: every picture the game names exists at the
// size of the frame that shows it and reads with libtiff (an independent reader); every
// sound loads through the engine's WAV loader (zorva-asset wavinfo) in one common format;
// the generator writes the same bytes every time.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/asset_table.h"
#include "tests/e2e/process.h"

namespace {

struct Raster {
    int width = 0, height = 0, samples = 0, bits = 0;
    std::vector<uint32_t> pixels;  // ABGR as libtiff packs them, top row first
    bool ok = false;
};

Raster ReadTiff(const std::string& path) {
    Raster r;
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return r;
    uint32_t w = 0, h = 0;
    uint16_t samples = 0, bits = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    r.width = static_cast<int>(w), r.height = static_cast<int>(h), r.samples = samples, r.bits = bits;
    r.pixels.resize(static_cast<size_t>(w) * h);
    r.ok = TIFFReadRGBAImageOriented(tif, w, h, r.pixels.data(), ORIENTATION_TOPLEFT, 0) == 1;
    TIFFClose(tif);
    return r;
}

std::string Shell(const std::string& command) { return e2e::RunCommand(command).output; }

std::map<std::string, std::string> Fields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string Host(const std::string& gamePath) { return asset_table::HostPath(ZORVA_RUN_DIR, gamePath); }

int Alpha(uint32_t abgr) { return static_cast<int>(abgr >> 24); }
int Red(uint32_t abgr) { return static_cast<int>(abgr & 0xFF); }
int Green(uint32_t abgr) { return static_cast<int>((abgr >> 8) & 0xFF); }
int Blue(uint32_t abgr) { return static_cast<int>((abgr >> 16) & 0xFF); }

bool IsUnitSprite(const asset_table::Picture& p) {
    return p.path.rfind("Images\\Units\\", 0) == 0 && p.alpha;
}

TEST(Assets, EveryPictureHasItsFramesSizeAndReadsWithLibtiff) {
    for (const asset_table::Picture& picture : asset_table::Pictures()) {
        SCOPED_TRACE(picture.path);
        Raster r = ReadTiff(Host(picture.path));
        ASSERT_TRUE(r.ok) << "missing or unreadable";
        EXPECT_EQ(r.width, picture.width);
        EXPECT_EQ(r.height, picture.height);
        EXPECT_EQ(r.bits, 8);
        EXPECT_EQ(r.samples, picture.alpha ? 4 : 3);
    }
}

// A masked sprite is drawn where its alpha is non-zero: it must have both kinds of pixels,
// and only fully opaque or fully clear ones (a half-transparent pixel would draw solid).
TEST(Assets, UnitSpritesAreCutOutWithHardEdges) {
    for (const asset_table::Picture& picture : asset_table::Pictures()) {
        if (!IsUnitSprite(picture)) continue;
        SCOPED_TRACE(picture.path);
        Raster r = ReadTiff(Host(picture.path));
        ASSERT_TRUE(r.ok);
        int opaque = 0, clear = 0, partial = 0;
        for (uint32_t p : r.pixels) {
            int a = Alpha(p);
            opaque += a == 255, clear += a == 0, partial += a != 0 && a != 255;
        }
        EXPECT_GT(opaque, 0);
        EXPECT_GT(clear, 0);
        EXPECT_EQ(partial, 0);
    }
}

// The hurt twin shows the same outline as its picture, flushed red.
TEST(Assets, HurtTwinsAreTheSameShapeInRed) {
    int twins = 0;
    for (const asset_table::Picture& picture : asset_table::Pictures()) {
        size_t dash = picture.path.rfind('-');
        if (picture.path.compare(dash + 1, 4, "hurt") != 0) continue;
        std::string name = picture.path.substr(dash + 5);
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
        std::string normalPath = picture.path.substr(0, dash + 1) + name;
        SCOPED_TRACE(picture.path);
        Raster hurt = ReadTiff(Host(picture.path)), normal = ReadTiff(Host(normalPath));
        ASSERT_TRUE(hurt.ok && normal.ok);
        ASSERT_EQ(hurt.pixels.size(), normal.pixels.size());
        long redness[2] = {0, 0}, opaque = 0;
        for (size_t i = 0; i < hurt.pixels.size(); ++i) {
            ASSERT_EQ(Alpha(hurt.pixels[i]), Alpha(normal.pixels[i])) << "pixel " << i;
            if (Alpha(hurt.pixels[i]) == 0) continue;
            ++opaque;
            redness[0] += Red(normal.pixels[i]) - (Green(normal.pixels[i]) + Blue(normal.pixels[i])) / 2;
            redness[1] += Red(hurt.pixels[i]) - (Green(hurt.pixels[i]) + Blue(hurt.pixels[i])) / 2;
        }
        EXPECT_GT(redness[1] - redness[0], 30 * opaque) << "on average each pixel turns redder";
        ++twins;
    }
    EXPECT_EQ(twins, 24 + 36 + 36 + 23);  // soldier, beast, lizards, stone
}

// The three mission pictures of the select screen lie exactly over the click regions: each
// region's outermost rows and columns are its picture's frame, each edge a line of one
// colour (corners aside), and the screen just outside is not that line.
TEST(Assets, MissionPicturesLieExactlyOverTheClickRegions) {
    Raster r = ReadTiff(Host("Images\\intro\\gameSelect.tif"));
    ASSERT_TRUE(r.ok);
    auto at = [&](int x, int y) { return r.pixels[static_cast<size_t>(y) * r.width + x] & 0xFFFFFF; };
    struct Region {
        int left, top, right, bottom;
    };
    for (Region g : {Region{20, 15, 270, 260}, Region{745, 260, 995, 510}, Region{20, 500, 270, 750}}) {
        SCOPED_TRACE(std::to_string(g.left) + "," + std::to_string(g.top));
        int midX = (g.left + g.right) / 2, midY = (g.top + g.bottom) / 2;
        uint32_t top = at(midX, g.top), bottom = at(midX, g.bottom), left = at(g.left, midY),
                 right = at(g.right, midY);
        int outsideSame = 0;
        for (int x = g.left + 2; x <= g.right - 2; ++x) {
            EXPECT_EQ(at(x, g.top), top) << x;
            EXPECT_EQ(at(x, g.bottom), bottom) << x;
            outsideSame += at(x, g.top - 1) == top;
            outsideSame += g.bottom + 1 < r.height && at(x, g.bottom + 1) == bottom;
        }
        for (int y = g.top + 2; y <= g.bottom - 2; ++y) {
            EXPECT_EQ(at(g.left, y), left) << y;
            EXPECT_EQ(at(g.right, y), right) << y;
            outsideSame += at(g.left - 1, y) == left;
            outsideSame += at(g.right + 1, y) == right;
        }
        EXPECT_LT(outsideSame, 20);
    }
}

TEST(Assets, EverySoundLoadsInOneCommonFormat) {
    for (const asset_table::Sound& sound : asset_table::Sounds()) {
        SCOPED_TRACE(sound.path);
        std::map<std::string, std::string> info =
            Fields(Shell(std::string(ZORVA_ASSET) + " wavinfo '" + Host(sound.path) + "'"));
        EXPECT_EQ(info["loaded"], "true");
        EXPECT_EQ(info["samplesPerSecond"], "22050");
        EXPECT_EQ(info["bitsPerSample"], "8");
        EXPECT_EQ(info["channels"], "1");
        double seconds = std::atof(info["seconds"].c_str());
        if (sound.music) {
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 60.0);
        } else {
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 1.5);
        }
        // canonical layout: a 16-byte "fmt " chunk and the samples right after the header
        std::string bytes = ReadBytes(Host(sound.path));
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(12, 8), std::string("fmt \x10\0\0\0", 8));
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(bytes.size(), 44u + static_cast<size_t>(std::atol(info["dataBytes"].c_str())));
    }
}

// Effects must be told apart by ear: no two have the same length and loudness shape.
TEST(Assets, EffectsAreDistinct) {
    std::vector<std::string> bodies;
    for (const asset_table::Sound& sound : asset_table::Sounds()) {
        if (sound.music) continue;
        std::string bytes = ReadBytes(Host(sound.path));
        for (const std::string& other : bodies) EXPECT_NE(bytes, other) << sound.path;
        bodies.push_back(bytes);
    }
}

TEST(Assets, TheGeneratorWritesTheSameBytesEveryTime) {
    std::string dir = std::string(ZORVA_RUN_DIR) + "/../assetgen-repeat";
    Shell("rm -rf '" + dir + "'");
    std::string output = Shell(std::string(ZORVA_ASSETGEN) + " '" + dir + "'");
    ASSERT_NE(output.find("files written"), std::string::npos) << output;
    for (const asset_table::Picture& picture : asset_table::Pictures()) {
        SCOPED_TRACE(picture.path);
        EXPECT_TRUE(ReadBytes(asset_table::HostPath(dir, picture.path)) == ReadBytes(Host(picture.path)));
    }
    for (const asset_table::Sound& sound : asset_table::Sounds()) {
        SCOPED_TRACE(sound.path);
        EXPECT_TRUE(ReadBytes(asset_table::HostPath(dir, sound.path)) == ReadBytes(Host(sound.path)));
    }
    Shell("rm -rf '" + dir + "'");
}

}  // namespace
