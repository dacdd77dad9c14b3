// The TIFF codec against an independent peer: files libtiff writes in every supported
// layout load with the pixels libtiff reads from them; the writer's fixed layout, byte for
// byte; and every class of bad input as a table of small malformed files.
#include "engine/tiff.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "tests/engine/harness.h"
#include "tests/engine/tiff_fixtures.h"

namespace {

using fixtures::TiffPlan;

// Lines LoadTiff prints on standard output before ending the program; Ending cases compare them
// exactly, final newline included.
constexpr const char* CORRUPT_LINE = "Load:Tiff: File is corrupted, or is not a .TIFF file.\n";
constexpr const char* UNKNOWN_MODE_LINE = "Load:Tiff: Unknown TIFF mode.\n";
constexpr const char* MULTIPLE_LINE =
    "Load:Tiff: (Warning only) File contains multiple tiff images - reading only first.\n";
// The whole box text shown for Compression 5 and for 32773 in the tests below.
constexpr const char* COMPRESSION_TEXT =
    "TIF Load Error: LZW Compression not supported.\n\nZorva does not support LZW compressed TIF images. "
    "Save "
    "your TIF image again and be sure that the LZW compression option is turned off.\n";

// A load result in comparable form: rgb holds three bytes per pixel, rows top first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;  // empty without an alpha sample
};

Pixels PixelsOf(const Image& image) {
    Pixels p;
    p.width = image.width;
    p.height = image.height;
    p.rgb.assign(image.pixels, image.pixels + image.PixelCount() * 3);
    // Alpha is copied only when the format carries FORMAT_ALPHA, so comparing alpha vectors also
    // checks that alpha is present or absent.
    if (image.format & FORMAT_ALPHA) p.alpha.assign(image.alpha, image.alpha + image.PixelCount());
    return p;
}

// --- libtiff as the independent writer and reader -------------------------------------

struct PeerLayout {
    const char* label;
    int samples, bits;
    bool bigEndian;
    int rowsPerStrip;  // 0: one strip
    // Ignored when there are three or four samples, which are always written as RGB.
    int photometric;   // for one sample: 0 WhiteIsZero or 1 BlackIsZero
};

void PrintTo(const PeerLayout& c, std::ostream* os) { *os << c.label; }

// Thirteen columns leave 3 padding bits at the end of each bilevel row, and five rows in strips of
// 2 leave a last strip of one row.
constexpr int PEER_WIDTH = 13;
constexpr int PEER_HEIGHT = 5;

// Keeps the low `bits` bits; 32 is handled apart because shifting 1u by 32 is undefined. With 16
// bits the mask is 0xFFFF.
uint32_t CutSample(uint32_t value, int bits) { return bits == 32 ? value : value & ((1u << bits) - 1); }

bool WriteWithLibtiff(const std::string& path, const PeerLayout& l) {
    // libtiff's mode letters pick the byte order: "wb" big-endian, "wl" little-endian.
    TIFF* tif = TIFFOpen(path.c_str(), l.bigEndian ? "wb" : "wl");
    if (tif == nullptr) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(PEER_WIDTH));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(PEER_HEIGHT));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.samples == 1 ? l.photometric : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 static_cast<uint32_t>(l.rowsPerStrip > 0 ? l.rowsPerStrip : PEER_HEIGHT));
    if (l.samples == 4) {
        uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // TIFFScanlineSize depends on the fields set above, so they must all be set before the buffer
    // is sized.
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tif)), 0);
    bool ok = true;
    for (int y = 0; y < PEER_HEIGHT && ok; ++y) {
        // The row is cleared and rebuilt on every pass, so bits OR-ed in for one bilevel row never
        // carry into the next.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < PEER_WIDTH; ++x)
            for (int s = 0; s < l.samples; ++s) {
                uint32_t v = CutSample(fixtures::Pattern(x, y, s), l.bits);
                int i = x * l.samples + s;
                if (l.bits == 1 && v) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                if (l.bits == 8) row[i] = static_cast<uint8_t>(v);
                // Samples go into the buffer in the machine's order; libtiff handles the file's
                // byte order as it writes.
                if (l.bits == 16) reinterpret_cast<uint16_t*>(row.data())[i] = static_cast<uint16_t>(v);
                if (l.bits == 32) reinterpret_cast<uint32_t*>(row.data())[i] = v;
            }
        // A failed row stops the loop, but the file is still closed below.
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// The samples as libtiff decodes them, each cut to its most significant byte.
Pixels ReadScanlines(const std::string& path) {
    Pixels p;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return p;
    uint32_t w = 0, h = 0;
    // A field missing from the file leaves its variable 0.
    uint16_t bits = 0, samples = 0, photometric = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tif)));
    auto sample = [&](uint32_t x, int s) -> uint8_t {
        size_t i = x * samples + s;
        // A set bilevel bit reads as 255 and a clear one as 0.
        if (bits == 1) return (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        if (bits == 8) return row[i];
        if (bits == 16) return static_cast<uint8_t>(reinterpret_cast<const uint16_t*>(row.data())[i] >> 8);
        return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row.data())[i] >> 24);
    };
    for (uint32_t y = 0; y < h; ++y) {
        TIFFReadScanline(tif, row.data(), y, 0);
        for (uint32_t x = 0; x < w; ++x) {
            if (samples == 1) {
                uint8_t grey = sample(x, 0);
                // WhiteIsZero grey is inverted so 0 means white, then repeated into all three
                // channels.
                if (photometric == PHOTOMETRIC_MINISWHITE) grey = static_cast<uint8_t>(255 - grey);
                p.rgb.insert(p.rgb.end(), {grey, grey, grey});
                continue;
            }
            p.rgb.insert(p.rgb.end(), {sample(x, 0), sample(x, 1), sample(x, 2)});
            if (samples == 4) p.alpha.push_back(sample(x, 3));
        }
    }
    TIFFClose(tif);
    return p;
}

// libtiff's own interpretation as RGBA (8-bit, grey and bilevel layouts).
Pixels ReadRgba(const std::string& path, bool withAlpha) {
    Pixels p;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return p;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    // ORIENTATION_TOPLEFT makes the raster start with the top row, the loader's row order.
    if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        p.width = static_cast<int>(w);
        p.height = static_cast<int>(h);
        for (uint32_t v : raster) {
            p.rgb.insert(p.rgb.end(), {static_cast<uint8_t>(TIFFGetR(v)), static_cast<uint8_t>(TIFFGetG(v)),
                                       static_cast<uint8_t>(TIFFGetB(v))});
            if (withAlpha) p.alpha.push_back(static_cast<uint8_t>(TIFFGetA(v)));
        }
    }
    TIFFClose(tif);
    return p;
}

class PeerFileTest : public testing::TestWithParam<PeerLayout> {};

TEST_P(PeerFileTest, LoadsWithThePixelsLibtiffReads) {
    const PeerLayout& l = GetParam();
    harness::FreshEngine();
    // Each layout writes its own file, named by its label.
    std::string path = std::string(l.label) + ".tif";
    ASSERT_TRUE(WriteWithLibtiff(path, l));
    Pixels peer = ReadScanlines(path);
    // Checks libtiff could read its own file before the loader is judged against it.
    ASSERT_EQ(peer.width, PEER_WIDTH);

    Image image;
    ASSERT_TRUE(LoadTiff(path.c_str(), &image));
    // 33 for four samples, 32 for every other layout.
    EXPECT_EQ(image.format, l.samples == 4 ? 33 : 32);
    Pixels ours = PixelsOf(image);
    EXPECT_EQ(ours.width, peer.width);
    EXPECT_EQ(ours.height, peer.height);
    EXPECT_EQ(ours.rgb, peer.rgb);
    EXPECT_EQ(ours.alpha, peer.alpha);
    // For 1- and 8-bit layouts the loader must also match libtiff's own RGBA reading, which
    // applies WhiteIsZero inversion itself.
    if (l.bits <= 8) {
        Pixels rgba = ReadRgba(path, l.samples == 4);
        EXPECT_EQ(ours.rgb, rgba.rgb) << "libtiff's RGBA reading";
        EXPECT_EQ(ours.alpha, rgba.alpha);
    }
}

// Twenty layouts cover both byte orders, single and multiple strips, alpha, and both grey
// interpretations; labels use underscores because they become test names.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PeerFileTest,
    testing::Values(
        PeerLayout{"rgb8_ii", 3, 8, false, 0, 2}, PeerLayout{"rgb8_mm", 3, 8, true, 0, 2},
        PeerLayout{"rgb8_ii_strips", 3, 8, false, 2, 2}, PeerLayout{"rgba8_ii", 4, 8, false, 0, 2},
        PeerLayout{"rgba8_mm_strips", 4, 8, true, 2, 2}, PeerLayout{"rgb16_ii", 3, 16, false, 0, 2},
        PeerLayout{"rgb16_mm", 3, 16, true, 0, 2}, PeerLayout{"rgba16_ii_strips", 4, 16, false, 3, 2},
        PeerLayout{"rgba16_mm", 4, 16, true, 0, 2}, PeerLayout{"rgb32_ii", 3, 32, false, 0, 2},
        PeerLayout{"rgb32_mm_strips", 3, 32, true, 1, 2}, PeerLayout{"rgba32_mm", 4, 32, true, 0, 2},
        PeerLayout{"grey8_ii", 1, 8, false, 0, 1}, PeerLayout{"grey8_mm_whiteiszero", 1, 8, true, 0, 0},
        PeerLayout{"grey16_mm_strips", 1, 16, true, 2, 1}, PeerLayout{"grey16_ii", 1, 16, false, 0, 1},
        PeerLayout{"grey32_ii", 1, 32, false, 0, 1}, PeerLayout{"grey32_mm", 1, 32, true, 0, 1},
        PeerLayout{"bilevel_ii", 1, 1, false, 0, 1},
        PeerLayout{"bilevel_mm_whiteiszero_strips", 1, 1, true, 2, 0}),
    [](const testing::TestParamInfo<PeerLayout>& info) { return info.param.label; });

// --- byte orders ---------------------------------------------------------------------------

class ByteOrderTwinTest : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ByteOrderTwinTest, BigEndianFileLoadsLikeItsLittleEndianTwin) {
    // Each pair writes the same 3 × 2 picture from MakePlan in both byte orders.
    auto [bits, samples] = GetParam();
    harness::FreshEngine();
    fixtures::Layout layout;
    layout.width = 3;
    layout.height = 2;
    layout.bits = bits;
    layout.samples = samples;
    Image little, big;
    ASSERT_TRUE(
        fixtures::WriteBytes("ii.tif", fixtures::Build(fixtures::MakePlan(layout, fixtures::Pattern))));
    layout.bigEndian = true;
    ASSERT_TRUE(
        fixtures::WriteBytes("mm.tif", fixtures::Build(fixtures::MakePlan(layout, fixtures::Pattern))));
    ASSERT_TRUE(LoadTiff("ii.tif", &little));
    ASSERT_TRUE(LoadTiff("mm.tif", &big));
    Pixels a = PixelsOf(little), b = PixelsOf(big);
    EXPECT_EQ(a.rgb, b.rgb);
    EXPECT_EQ(a.alpha, b.alpha);
    // Each value is the sample's most significant byte.
    int shift = bits - 8;
    EXPECT_EQ(a.rgb[0], static_cast<uint8_t>(CutSample(fixtures::Pattern(0, 0, 0), bits) >> shift));
    int channel = samples == 1 ? 0 : 2;  // grey repeats its one sample
    // Index 3 × 5 + 2 is the blue byte of pixel 5, which is (2, 1) in a 3-wide picture; for grey
    // it repeats sample 0.
    EXPECT_EQ(b.rgb[3 * 5 + 2],
              static_cast<uint8_t>(CutSample(fixtures::Pattern(2, 1, channel), bits) >> shift));
}

// Three sample widths times three sample counts give nine cases.
INSTANTIATE_TEST_SUITE_P(Samples, ByteOrderTwinTest,
                         testing::Combine(testing::Values(8, 16, 32), testing::Values(1, 3, 4)));

TEST(TiffByteOrder, BigEndian16BitSamplesShowTheirRealColours) {
    harness::FreshEngine();
    // The expected bytes 0x12, 0x34, 0x56 are the high bytes in both orders; the low bytes AB, CD
    // and EF must not appear.
    const uint32_t samples[] = {0x12AB, 0x34CD, 0x56EF};
    for (bool bigEndian : {false, true}) {
        fixtures::Layout layout;
        layout.width = 1;
        layout.height = 1;
        layout.bits = 16;
        layout.bigEndian = bigEndian;
        ASSERT_TRUE(fixtures::WriteBytes(
            "one.tif",
            fixtures::Build(fixtures::MakePlan(layout, [&](int, int, int s) { return samples[s]; }))));
        Image image;
        ASSERT_TRUE(LoadTiff("one.tif", &image));
        EXPECT_EQ(PixelsOf(image).rgb, (std::vector<uint8_t>{0x12, 0x34, 0x56})) << (bigEndian ? "MM" : "II");
    }
}

// --- the writer ----------------------------------------------------------------------------

void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

TEST(TiffWriter, WritesTheFixedLayoutByteForByteAndReadsBack) {
    harness::FreshEngine();
    Image image;
    ASSERT_TRUE(image.Allocate(3, 2, FORMAT_24BIT));
    // The eighteen bytes 1, 14, 27, … fill three RGB pixels in each of two rows.
    for (int i = 0; i < 18; ++i) image.WritablePixels()[i] = static_cast<uint8_t>(i * 13 + 1);
    ASSERT_TRUE(SaveTiff("out.tif", &image));

    // Header, 14 entries, next-directory 0, bits 8,8,8, resolutions 1/1, then the rows.
    std::vector<uint8_t> expected = {'I', 'I', 42, 0, 8, 0, 0, 0, 14, 0};
    // Rows are tag, type, count, value or offset. 258 points at 182, the two resolutions at 188
    // and 196, and the strip at 204, holding 3 × 2 × 3 = 18 bytes; 320 has count 0.
    const uint32_t entries[][4] = {{254, 4, 1, 0}, {256, 3, 1, 3},  {257, 3, 1, 2},   {258, 3, 3, 182},
                                   {259, 3, 1, 1}, {262, 3, 1, 2},  {273, 4, 1, 204}, {277, 3, 1, 3},
                                   {278, 3, 1, 2}, {279, 4, 1, 18}, {282, 5, 1, 188}, {283, 5, 1, 196},
                                   {296, 3, 1, 2}, {320, 3, 0, 0}};
    for (const auto& e : entries) {
        PutLe(&expected, e[0], 2);
        PutLe(&expected, e[1], 2);
        PutLe(&expected, e[2], 4);
        // A single SHORT fills two bytes and two zero bytes pad the field; everything else is four
        // bytes.
        if (e[1] == 3 && e[2] == 1) {
            PutLe(&expected, e[3], 2);
            PutLe(&expected, 0, 2);
        } else {
            PutLe(&expected, e[3], 4);
        }
    }
    // 178 = 10 bytes of header and entry count + 14 × 12.
    ASSERT_EQ(expected.size(), 178u);
    PutLe(&expected, 0, 4);
    for (int i = 0; i < 3; ++i) PutLe(&expected, 8, 2);
    for (int i = 0; i < 4; ++i) PutLe(&expected, 1, 4);
    // 204 = 178 + 4 (next directory) + 6 (three bits values) + 8 + 8 (two rationals), where entry
    // 273 says the strip lies.
    ASSERT_EQ(expected.size(), 204u);
    expected.insert(expected.end(), image.pixels, image.pixels + 18);
    std::string written = harness::ReadFile("out.tif");
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), expected);

    Image back;
    ASSERT_TRUE(LoadTiff("out.tif", &back));
    EXPECT_EQ(back.format, 32);
    EXPECT_EQ(PixelsOf(back).rgb, PixelsOf(image).rgb);
    // The handler is libtiff's global state, so it stays off for every later test in this process.
    TIFFSetWarningHandler(nullptr);  // libtiff remarks on the empty ColorMap
    EXPECT_EQ(ReadRgba("out.tif", false).rgb, PixelsOf(image).rgb) << "libtiff reads the written file";
}

// An image made by CreateBlank is refused, and no file is left behind.
TEST(TiffWriter, RefusesAPreparedImage) {
    harness::FreshEngine();
    Image image;
    image.CreateBlank(2, 2, DRAW_PLAIN);
    EXPECT_FALSE(SaveTiff("prepared.tif", &image));
    EXPECT_EQ(File::Exists("prepared.tif"), FILE_NOTFOUND);
}

// --- endings, warnings and prescribed boxes ---------------------------------------------

// A picture that must survive every failed load untouched.
struct Sentinel {
    // Remembers the pixel pointer so a failed load that swaps the buffer shows even when the bytes
    // match.
    Sentinel() {
        image.Allocate(2, 1, FORMAT_24BIT);
        for (int i = 0; i < 6; ++i) image.WritablePixels()[i] = static_cast<uint8_t>(i + 1);
        pixels = image.pixels;
    }
    void ExpectUnchanged() const {
        EXPECT_EQ(image.pixels, pixels);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.format, 32);
        EXPECT_EQ(PixelsOf(image).rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    }
    Image image;
    const uint8_t* pixels;
};

// The change edits the plan before Build, so offsets are worked out again; Patched below edits
// finished bytes instead.
std::vector<uint8_t> ValidBytes(const std::function<void(TiffPlan&)>& change = nullptr,
                                fixtures::Layout layout = fixtures::Layout{}) {
    TiffPlan plan = fixtures::MakePlan(layout, fixtures::Pattern);
    if (change) change(plan);
    return fixtures::Build(plan);
}

TEST(TiffLoad, MissingFileShowsTheNotFoundBox) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    Sentinel sentinel;
    // The box quotes the path as given, backslashes included.
    EXPECT_FALSE(LoadTiff("Images\\nothing.tif", &sentinel.image));
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].caption, "Zorva Error");
    EXPECT_EQ(
        backend.MessageBoxes()[0].text,
        ".TIF File Not Found: Images\\nothing.tif\n\nMake sure paths and names of TIF images are correct. If "
        "you started the game outside of Visual C++, make sure the executable is in the correct location to "
        "find images.");
    sentinel.ExpectUnchanged();
}

TEST(TiffLoad, NullPathShowsTheNotFoundBox) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    Sentinel sentinel;
    EXPECT_FALSE(LoadTiff(nullptr, &sentinel.image));
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    // rfind at 0 tests a prefix: the null path shows as nothing between the colon and the line
    // break.
    EXPECT_EQ(backend.MessageBoxes()[0].text.rfind(".TIF File Not Found: \n", 0), 0u);
    sentinel.ExpectUnchanged();
}

TEST(TiffWriter, AFullDiskIsAFailure) {
    harness::FreshEngine();
    Image image;
    // Small enough to wait in the stream's buffer until the file is closed.
    ASSERT_TRUE(image.Allocate(16, 16, FORMAT_24BIT));
    std::memset(image.WritablePixels(), 0x5A, image.PixelCount() * 3);
    EXPECT_FALSE(SaveTiff("/dev/full", &image));
}

TEST(TiffLoad, SecondDirectoryIsOnlyAWarning) {
    harness::FreshEngine();
    // A next-directory offset of 8 points back at the first directory.
    ASSERT_TRUE(fixtures::WriteBytes("two.tif", ValidBytes([](TiffPlan& s) { s.nextDirectory = 8; })));
    Image image;
    testing::internal::CaptureStdout();
    bool loaded = LoadTiff("two.tif", &image);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), MULTIPLE_LINE);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(image.width, 2);
}

TEST(TiffLoad, CompressionBoxThenReadingGoesOn) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    // The strips hold raw rows: the picture loads as if uncompressed.
    ASSERT_TRUE(
        fixtures::WriteBytes("lzw.tif", ValidBytes([](TiffPlan& s) { s.Set(259, fixtures::SHORT, {5}); })));
    Image image;
    EXPECT_TRUE(LoadTiff("lzw.tif", &image));
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].text, COMPRESSION_TEXT);
    EXPECT_EQ(backend.MessageBoxes()[0].caption, "Zorva Error");
    // An 8-bit sample is the pattern's low byte.
    EXPECT_EQ(image.pixels[0], fixtures::Pattern(0, 0, 0) & 0xFF);
}

TEST(TiffLoad, CompressedStripsTooShortForTheirRowsAreRefused) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    ASSERT_TRUE(fixtures::WriteBytes("packed.tif", ValidBytes([](TiffPlan& s) {
                                         s.Set(259, fixtures::SHORT, {32773});
                                         s.Set(279, fixtures::LONG, {5});
                                     })));
    Sentinel sentinel;
    EXPECT_FALSE(LoadTiff("packed.tif", &sentinel.image));
    // The compression box comes first, then the strip check: two rows of 6 bytes need 12, the
    // strip claims 5.
    ASSERT_EQ(backend.MessageBoxes().size(), 2u);
    EXPECT_EQ(backend.MessageBoxes()[0].text, COMPRESSION_TEXT);
    EXPECT_NE(backend.MessageBoxes()[1].text.find("strip 0 holds 5 bytes, its 2 rows need 12"),
              std::string::npos);
    sentinel.ExpectUnchanged();
}

// Strips may lie anywhere in the file: reversed, or with a gap after the first two.
TEST(TiffLoad, StripsFillTheirOwnRowsWhereverTheyLie) {
    harness::FreshEngine();
    fixtures::Layout layout;
    layout.height = 3;
    // Three strips of one row, each 2 pixels × 3 bytes = 6 bytes.
    layout.rowsPerStrip = 1;
    TiffPlan straight = fixtures::MakePlan(layout, fixtures::Pattern);
    auto row = [&](int y) {
        return std::vector<uint8_t>(straight.data.begin() + 6 * y, straight.data.begin() + 6 * y + 6);
    };
    struct Arrangement {
        std::vector<int> order;         // rows in file order; -1: six unused bytes
        std::vector<uint32_t> offsets;  // of rows 0, 1, 2 in the data
    };
    // First, rows stored 2, 1, 0 with offsets 12, 6, 0; then rows 0 and 1, six filler bytes, and
    // row 2 at 18.
    const Arrangement arrangements[] = {{{2, 1, 0}, {12, 6, 0}}, {{0, 1, -1, 2}, {0, 6, 18}}};
    for (const Arrangement& a : arrangements) {
        TiffPlan plan = straight;
        plan.data.clear();
        for (int y : a.order) {
            std::vector<uint8_t> bytes = y >= 0 ? row(y) : std::vector<uint8_t>(6, 0xEE);
            plan.data.insert(plan.data.end(), bytes.begin(), bytes.end());
        }
        // Assigning values keeps the flag MakePlan set, so these offsets stay relative to the
        // data.
        plan.Find(273)->values = a.offsets;
        ASSERT_TRUE(fixtures::WriteBytes("strips.tif", fixtures::Build(plan)));
        Image image;
        ASSERT_TRUE(LoadTiff("strips.tif", &image));
        // For 8-bit RGB the pixels are the sample bytes, so the result must equal the rows in
        // their original order.
        EXPECT_EQ(PixelsOf(image).rgb, straight.data);
    }
}

TEST(TiffLoad, ReadsFromAnInMemoryStream) {
    harness::FreshEngine();
    std::vector<uint8_t> bytes = ValidBytes();
    File file;
    // The stream reads from `bytes` in place, so the vector must outlive `file`.
    file.AttachStream(fmemopen(bytes.data(), bytes.size(), "rb"), FILE_READ | FILE_RANDOM, "memory.tif");
    Image image;
    ASSERT_TRUE(LoadTiffFrom(file, "memory.tif", &image));
    EXPECT_EQ(image.width, 2);
    // Byte 5 is the blue sample of pixel (1, 0).
    EXPECT_EQ(image.pixels[5], fixtures::Pattern(1, 0, 2) & 0xFF);
}

// --- bad input, one row per class ---------------------------------------------------------

enum class Reaction { Error, Ending, Loads };

struct BadCase {
    const char* label;
    std::function<std::vector<uint8_t>()> bytes;
    Reaction reaction;
    // For Error a part of the box text, for Ending the exact printed line, for Loads empty.
    const char* expected;       // a part of the box text, or the ending's line
    int width = 0, height = 0;  // of a file that loads
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// Returns a builder, so the bytes are made inside the test; the change and layout are captured by
// value.
std::function<std::vector<uint8_t>()> Changed(std::function<void(TiffPlan&)> change,
                                              fixtures::Layout layout = fixtures::Layout{}) {
    return [change, layout] { return ValidBytes(change, layout); };
}

// Edits the finished bytes, so no offset is worked out again after the patch.
std::function<std::vector<uint8_t>()> Patched(std::function<void(std::vector<uint8_t>&)> patch,
                                              fixtures::Layout layout = fixtures::Layout{}) {
    return [patch, layout] {
        std::vector<uint8_t> bytes = ValidBytes(nullptr, layout);
        patch(bytes);
        return bytes;
    };
}

// A 1 × 1 file that claims another size and sample layout; its single strip stays tiny.
std::function<std::vector<uint8_t>()> Claims(uint32_t width, uint32_t height, int samples, int bits) {
    // Width, height and RowsPerStrip are set as LONG so values past 65535 fit; StripOffsets and
    // StripByteCounts still describe the 12 real bytes of the default 2 × 2 RGB plan.
    return Changed([=](TiffPlan& s) {
        s.Set(256, fixtures::LONG, {width});
        s.Set(257, fixtures::LONG, {height});
        s.Set(258, fixtures::SHORT, std::vector<uint32_t>(samples, bits));
        s.Set(277, fixtures::SHORT, {static_cast<uint32_t>(samples)});
        s.Set(278, fixtures::LONG, {height});
        if (samples == 4) s.Set(338, fixtures::SHORT, {1});
    });
}

// Default 2-pixel RGB rows of 6 bytes, split into strips of `rowsPerStrip` rows.
fixtures::Layout Strips(int height, int rowsPerStrip) {
    fixtures::Layout layout;
    layout.height = height;
    layout.rowsPerStrip = rowsPerStrip;
    return layout;
}

// A single row of width × samples bytes: 2501 × 4 = 10004.
fixtures::Layout Sized(int width, int samples) {
    fixtures::Layout layout;
    layout.width = width;
    layout.height = 1;
    layout.samples = samples;
    return layout;
}

// The value field becomes `field` while type and count stay, so an array claim can point anywhere.
void RawField(TiffPlan& s, uint16_t tag, uint32_t field) {
    s.Find(tag)->rawField = true;
    s.Find(tag)->field = field;
}

const fixtures::FieldType SHORT = fixtures::SHORT, LONG = fixtures::LONG;

// One row per class of bad input. Error expects one box starting "TIF Load Error: bad.tif: " and
// containing `expected`; Ending expects exit code −1 and exactly that printed line; Loads expects
// a picture of the given size and no box.
std::vector<BadCase> BadCases() {
    using R = Reaction;
    return {
        // T1: short files, the magic number, the byte-order mark.
        {"T1_three_bytes",
         [] {
             // The header is cut after 3 of its 8 bytes.
             return std::vector<uint8_t>{'I', 'I', '*'};
         },
         R::Error, "fewer than a TIFF header's 8"},
        {"T1_empty", [] { return std::vector<uint8_t>{}; }, R::Error, "fewer than a TIFF header's 8"},
        {"T1_magic_43", Changed([](TiffPlan& s) { s.magic = 43; }), R::Ending, CORRUPT_LINE},
        {"T1_other_mark_is_big_endian",
         [] {
             fixtures::Layout layout;
             layout.bigEndian = true;
             std::vector<uint8_t> bytes = ValidBytes(nullptr, layout);
             // Replacing MM with XY keeps the file loading, so any mark other than II is read as
             // big-endian.
             bytes[0] = 'X';
             bytes[1] = 'Y';
             return bytes;
         },
         R::Loads, "", 2, 2},
        // T2: the first directory.
        {"T2_directory_outside", Changed([](TiffPlan& s) {
             s.firstDirectoryOverride = true;
             // 0xFFFFFFF0 is the 4294967280 in the message.
             s.firstDirectory = 0xFFFFFFF0;
         }),
         R::Error, "the first directory at offset 4294967280 lies outside the file"},
        {"T2_directory_runs_past_end", Patched([](std::vector<uint8_t>& b) {
             // Bytes 8 and 9 hold the little-endian entry count: 0x01F4 = 500 entries, 6000 bytes
             // against a 140-byte file.
             b[8] = 0xF4;
             b[9] = 0x01;
         }),
         R::Error, "the directory at offset 8 with 500 entries runs past the end of the file"},
        {"T2_no_entries", Patched([](std::vector<uint8_t>& b) {
             b[8] = 0;
             b[9] = 0;
         }),
         R::Error, "the directory at offset 8 has no entries"},
        {"T2_count_cut_by_the_end", Changed([](TiffPlan& s) {
             s.firstDirectoryOverride = true;
             // Builds once to learn the file's size; the override changes no sizes, so the last
             // byte stays the last and the 2-byte count needs one byte more.
             s.firstDirectory = static_cast<uint32_t>(fixtures::Build(s).size() - 1);
         }),
         R::Error, "lies outside the file"},
        // T3: arrays outside the file, counts whose byte size passes 32 bits.
        {"T3_strip_offsets_count_2_pow_30", Changed([](TiffPlan& s) {
             // 2^30 LONGs are 2^32 bytes, beyond 32 bits; the field points at the directory, and
             // the count mismatch is what gets reported.
             s.Find(273)->count = 0x40000000;
             RawField(s, 273, 8);
         }),
         R::Error, "StripOffsets lists 1073741824 strips, the image has 1"},
        {"T3_bits_array_outside", Changed([](TiffPlan& s) { RawField(s, 258, 0xFFFFFF00); }), R::Error,
         "the 6 bytes of tag 258 (BitsPerSample) at offset 4294967040 lie outside the file"},
        {"T3_offsets_array_outside", Changed([](TiffPlan& s) { RawField(s, 273, 0x7FFFFFF0); }, Strips(4, 1)),
         R::Error, "tag 273 (StripOffsets) at offset 2147483632 lie outside the file"},
        {"T3_counts_array_wraps", Changed([](TiffPlan& s) { RawField(s, 279, 0xFFFFFFFE); }, Strips(4, 1)),
         R::Error, "tag 279 (StripByteCounts) at offset 4294967294 lie outside the file"},
        // T4: types and counts of needed tags; unknown tags and types are skipped.
        {"T4_width_typed_ascii", Changed([](TiffPlan& s) { s.Find(256)->type = fixtures::ASCII; }), R::Error,
         "tag 256 (ImageWidth) has type 2 and count 1"},
        {"T4_length_count_0", Changed([](TiffPlan& s) { s.Find(257)->count = 0; }), R::Error,
         "tag 257 (ImageLength) has type 3 and count 0"},
        {"T4_bits_typed_ascii", Changed([](TiffPlan& s) { s.Find(258)->type = fixtures::ASCII; }), R::Error,
         "tag 258 (BitsPerSample) has type 2 and count 3"},
        {"T4_byte_counts_rational", Changed([](TiffPlan& s) { s.Find(279)->type = fixtures::RATIONAL; }),
         R::Error, "tag 279 (StripByteCounts) has type 5"},
        {"T4_unknown_types_skipped", Changed([](TiffPlan& s) {
             s.Set(300, SHORT, {1});
             // Types 0 and 13 are unknown; with 13 the count 0xFFFFFFFF times any size would pass
             // 32 bits, yet both entries are skipped.
             s.Find(300)->type = 0;
             s.Set(301, LONG, {1});
             s.Find(301)->type = 13;
             s.Find(301)->count = 0xFFFFFFFF;
         }),
         R::Loads, "", 2, 2},
        // T5: needed tags missing.
        {"T5_no_width", Changed([](TiffPlan& s) { s.Remove(256); }), R::Error,
         "tag 256 (ImageWidth) is missing"},
        {"T5_no_length", Changed([](TiffPlan& s) { s.Remove(257); }), R::Error,
         "tag 257 (ImageLength) is missing"},
        {"T5_no_bits", Changed([](TiffPlan& s) { s.Remove(258); }), R::Error,
         "tag 258 (BitsPerSample) is missing"},
        {"T5_no_strip_offsets", Changed([](TiffPlan& s) { s.Remove(273); }), R::Error,
         "tag 273 (StripOffsets) is missing"},
        // Without StripByteCounts one strip runs to the end of the file, when its rows fit there.
        {"T5_no_strip_byte_counts_one_strip", Changed([](TiffPlan& s) { s.Remove(279); }), R::Loads, "", 2,
         2},
        {"T5_no_strip_byte_counts_rows_past_the_end", Changed([](TiffPlan& s) {
             s.Remove(279);
             // The two rows need 12 bytes and 11 remain after StripOffsets.
             s.data.resize(11);
         }),
         R::Error, "tag 279 (StripByteCounts) is missing and the 2 rows need 12 bytes, the file holds 11"},
        {"T5_no_strip_byte_counts_offset_past_the_end", Changed([](TiffPlan& s) {
             s.Remove(279);
             // The strip offset lies past the file, so nothing is left for the rows.
             RawField(s, 273, 0xFFFFFF00);
         }),
         R::Error, "tag 279 (StripByteCounts) is missing and the 2 rows need 12 bytes, the file holds 0"},
        {"T5_no_strip_byte_counts_two_strips", Changed([](TiffPlan& s) { s.Remove(279); }, Strips(2, 1)),
         R::Error, "tag 279 (StripByteCounts) is missing"},
        // T6: sizes.
        {"T6_width_16385", Changed([](TiffPlan& s) { s.Set(256, LONG, {16385}); }), R::Error,
         "the size 16385 x 2 is outside 1 to 16384 pixels a side"},
        {"T6_width_0", Changed([](TiffPlan& s) { s.Set(256, SHORT, {0}); }), R::Error,
         "the size 0 x 2 is outside"},
        {"T6_height_0", Changed([](TiffPlan& s) { s.Set(257, SHORT, {0}); }), R::Error,
         "the size 2 x 0 is outside"},
        {"T6_height_16385", Changed([](TiffPlan& s) { s.Set(257, LONG, {16385}); }), R::Error,
         "the size 2 x 16385 is outside"},
        // T7: sizes whose products pass 32 bits are refused before anything is allocated.
        {"T7_16384_square_rgba32", Claims(16384, 16384, 4, 32), R::Error,
         "the size 16384 x 16384 is 268435456 pixels, more than the 67108864 (64 M) a picture may have"},
        // The pixel cap: 64 M pixels pass it (and fail later on the tiny strip), one row more does not.
        {"T7_64M_pixels_pass_the_cap", Claims(16384, 4096, 3, 8), R::Error,
         "a row of 49152 bytes does not fit the 10000-byte row buffer"},
        {"T7_above_64M_pixels", Claims(16384, 4097, 3, 8), R::Error,
         "the size 16384 x 4097 is 67125248 pixels, more than the 67108864 (64 M) a picture may have"},
        {"T7_2500_by_16384_rgba8_in_a_tiny_file", Claims(2500, 16384, 4, 8), R::Error,
         "strip 0 holds 12 bytes, its 16384 rows need 163840000"},
        // T8: the row buffer.
        {"T8_row_of_10004_bytes", Changed(nullptr, Sized(2501, 4)), R::Error,
         "a row of 10004 bytes does not fit the 10000-byte row buffer"},
        {"T8_row_of_10000_bytes_fits", Changed(nullptr, Sized(2500, 4)), R::Loads, "", 2500, 1},
        // T9: BitsPerSample.
        {"T9_five_samples", Changed([](TiffPlan& s) {
             // Five BitsPerSample values end the program instead of showing a box.
             s.Set(258, SHORT, {8, 8, 8, 8, 8});
         }),
         R::Ending, UNKNOWN_MODE_LINE},
        {"T9_no_samples", Changed([](TiffPlan& s) { s.Find(258)->count = 0; }), R::Ending, UNKNOWN_MODE_LINE},
        {"T9_mixed_widths", Changed([](TiffPlan& s) {
             s.Set(258, SHORT, {8, 16, 8});
         }),
         R::Error, "samples of different widths (8 and 16 bits) are not supported"},
        {"T9_four_bit_grey", Changed([](TiffPlan& s) {
             s.Set(258, SHORT, {4});
             // SamplesPerPixel and PhotometricInterpretation are made to fit one sample, so only
             // the width is wrong.
             s.Set(277, SHORT, {1});
             s.Set(262, SHORT, {1});
         }),
         R::Error, "4 bits per sample are not supported"},
        {"T9_one_bit_rgb", Changed([](TiffPlan& s) {
             s.Set(258, SHORT, {1, 1, 1});
         }),
         R::Error, "1 bits per sample are not supported"},
        {"T9_64_bit_rgb", Changed([](TiffPlan& s) {
             s.Set(258, SHORT, {64, 64, 64});
         }),
         R::Error, "64 bits per sample are not supported"},
        // T10: sample layouts the reader does not decode.
        {"T10_rgb_with_spp_2", Changed([](TiffPlan& s) { s.Set(277, SHORT, {2}); }), R::Error,
         "SamplesPerPixel 2 does not match the 3 BitsPerSample values"},
        {"T10_spp_0", Changed([](TiffPlan& s) { s.Set(277, SHORT, {0}); }), R::Error,
         "SamplesPerPixel 0 does not match"},
        {"T10_spp_5", Changed([](TiffPlan& s) { s.Set(277, SHORT, {5}); }), R::Error,
         "SamplesPerPixel 5 does not match"},
        {"T10_palette", Changed([](TiffPlan& s) {
             s.Set(258, SHORT, {8});
             s.Set(277, SHORT, {1});
             s.Set(262, SHORT, {3});
         }),
         R::Error, "palette images (PhotometricInterpretation 3) are not supported"},
        {"T10_separate_planes", Changed([](TiffPlan& s) { s.Set(284, SHORT, {2}); }), R::Error,
         "PlanarConfiguration 2 (separate planes) is not supported"},
        {"T10_grey_photometric_for_rgb", Changed([](TiffPlan& s) { s.Set(262, SHORT, {1}); }), R::Error,
         "PhotometricInterpretation 1 does not fit 3 samples per pixel"},
        {"T10_rgb_photometric_for_grey", Changed([](TiffPlan& s) {
             // One sample while PhotometricInterpretation stays 2.
             s.Set(258, SHORT, {8});
             s.Set(277, SHORT, {1});
         }),
         R::Error, "PhotometricInterpretation 2 does not fit one sample per pixel"},
        {"T10_four_samples_without_extra", Changed([](TiffPlan& s) { s.Remove(338); }, Sized(2, 4)), R::Error,
         "4 samples per pixel without ExtraSamples are not supported"},
        {"T10_three_samples_with_extra", Changed([](TiffPlan& s) { s.Set(338, SHORT, {1}); }), R::Error,
         "3 samples per pixel with ExtraSamples are not supported"},
        {"T10_grey_with_extra_sample", Changed([](TiffPlan& s) {
             s.Set(258, SHORT, {8, 8});
             s.Set(277, SHORT, {2});
             s.Set(262, SHORT, {1});
         }),
         R::Error, "2 samples per pixel (grey with an extra sample) are not supported"},
        // T11: RowsPerStrip.
        {"T11_rows_per_strip_0", Changed([](TiffPlan& s) { s.Set(278, SHORT, {0}); }), R::Error,
         "RowsPerStrip is 0"},
        {"T11_rows_per_strip_absent", Changed([](TiffPlan& s) { s.Remove(278); }), R::Loads, "", 2, 2},
        {"T11_rows_per_strip_all_ones", Changed([](TiffPlan& s) { s.Set(278, LONG, {0xFFFFFFFF}); }),
         R::Loads, "", 2, 2},
        {"T11_rows_per_strip_above_height", Changed([](TiffPlan& s) { s.Set(278, SHORT, {1000}); }), R::Loads,
         "", 2, 2},
        // T12: arrays that do not list every strip.
        {"T12_two_offsets_for_three_strips",
         Changed(
             [](TiffPlan& s) {
                 // Three strips of one row; the count is lowered with the values so only strip 2
                 // is missing.
                 s.Find(273)->values.pop_back();
                 s.Find(273)->count = 2;
             },
             Strips(3, 1)),
         R::Error, "StripOffsets lists 2 strips for 3: strip 2 does not exist"},
        {"T12_two_counts_for_three_strips",
         Changed(
             [](TiffPlan& s) {
                 s.Find(279)->values.pop_back();
                 s.Find(279)->count = 2;
             },
             Strips(3, 1)),
         R::Error, "StripByteCounts lists 2 strips for 3: strip 2 does not exist"},
        {"T12_four_offsets_for_three_strips",
         Changed(
             [](TiffPlan& s) {
                 // A fourth offset and matching count for a picture of three strips.
                 s.Find(273)->values.push_back(0);
                 s.Find(273)->count = 4;
             },
             Strips(3, 1)),
         R::Error, "StripOffsets lists 4 strips, the image has 3"},
        // T13: strips outside the file, empty strips.
        {"T13_strip_far_outside", Changed([](TiffPlan& s) {
             // Set clears the relative flag, so 0xFFFFFF00 is an absolute offset, with 512 bytes
             // claimed.
             s.Set(273, LONG, {0xFFFFFF00});
             s.Set(279, LONG, {0x200});
         }),
         R::Error, "strip 0 (offset 4294967040, 512 bytes) runs past the end of the file"},
        {"T13_offset_plus_count_wraps", Changed([](TiffPlan& s) {
             // 0xFFFFFFFF + 2 wraps to 1 in 32 bits, yet still counts as past the end.
             s.Set(273, LONG, {0xFFFFFFFF});
             s.Set(279, LONG, {2});
         }),
         R::Error, "strip 0 (offset 4294967295, 2 bytes) runs past the end of the file"},
        {"T13_count_0", Changed([](TiffPlan& s) { s.Set(279, LONG, {0}); }), R::Error,
         "strip 0 is empty (StripByteCounts 0)"},
        // T14: strips shorter than their rows.
        {"T14_two_rows_of_6_in_7_bytes", Changed([](TiffPlan& s) { s.Set(279, LONG, {7}); }), R::Error,
         "strip 0 holds 7 bytes, its 2 rows need 12"},
        {"T14_file_cut_inside_the_strip",
         Patched([](std::vector<uint8_t>& b) { b.erase(b.end() - 3, b.end()); }), R::Error,
         "strip 0 (offset"},
        // T15: the next directory is never followed.
        {"T15_next_directory_loops", Changed([](TiffPlan& s) { s.nextDirectory = 8; }), R::Loads, "", 2, 2},
        {"T15_next_directory_garbage", Changed([](TiffPlan& s) { s.nextDirectory = 0xDEADBEEF; }), R::Loads,
         "", 2, 2},
        // T16: repeated or unsorted tags: the first entry of a tag counts.
        {"T16_two_widths", Changed([](TiffPlan& s) {
             // Entries are sorted and 256 comes first, so the copy with width 5 lands right after
             // it; the first width, 2, must win.
             fixtures::TiffEntry second = *s.Find(256);
             second.values = {5};
             s.entries.insert(s.entries.begin() + 1, second);
         }),
         R::Loads, "", 2, 2},
        {"T16_unsorted", Changed([](TiffPlan& s) { std::reverse(s.entries.begin(), s.entries.end()); }),
         R::Loads, "", 2, 2},
    };
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, ReactsAsItsClassPrescribes) {
    const BadCase& c = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    ASSERT_TRUE(fixtures::WriteBytes("bad.tif", c.bytes()));
    Sentinel sentinel;
    // While this lives, an ending of the program reaches the catch below as harness::ProgramEnded
    // with its exit code.
    harness::CatchEndings endings;
    bool loaded = false;
    int exitCode = 0;
    // Output is captured before the load so an Ending's printed line can be compared.
    testing::internal::CaptureStdout();
    try {
        loaded = LoadTiff("bad.tif", &sentinel.image);
    } catch (const harness::ProgramEnded& ended) {
        exitCode = ended.exitCode;
    }
    std::string printed = testing::internal::GetCapturedStdout();
    const auto& boxes = backend.MessageBoxes();
    switch (c.reaction) {
        case Reaction::Error:
            EXPECT_FALSE(loaded);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, "Zorva Error");
            EXPECT_EQ(boxes[0].text.rfind("TIF Load Error: bad.tif: ", 0), 0u) << boxes[0].text;
            EXPECT_NE(boxes[0].text.find(c.expected), std::string::npos) << boxes[0].text;
            sentinel.ExpectUnchanged();
            break;
        case Reaction::Ending:
            EXPECT_EQ(exitCode, -1);
            EXPECT_EQ(printed, c.expected);
            EXPECT_TRUE(boxes.empty());
            sentinel.ExpectUnchanged();
            break;
        case Reaction::Loads:
            EXPECT_TRUE(loaded);
            // The message is only built when the expectation fails, that is when a box exists, so
            // boxes[0] is there.
            EXPECT_TRUE(boxes.empty()) << boxes[0].text;
            EXPECT_EQ(sentinel.image.width, c.width);
            EXPECT_EQ(sentinel.image.height, c.height);
            // The first byte is the low byte of sample (0, 0, 0), as for 8-bit RGB.
            EXPECT_EQ(sentinel.image.pixels[0], fixtures::Pattern(0, 0, 0) & 0xFF);
            break;
    }
}

// Labels become test names, so each must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(Classes, BadInputTest, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.label; });

// --- the fuzz target's seed corpus --------------------------------------------------------

// The committed seeds are the builder's files, and every one of them loads. With
// ZORVA_WRITE_TIFF_CORPUS=1 the test rewrites them instead.
TEST(TiffCorpus, SeedFilesAreCurrentAndLoad) {
    harness::FreshEngine();
    std::string folder = std::string(ZORVA_SOURCE_DIR) + "/fuzz/corpus/tiff/";
    // Any value of the variable, even empty, turns on rewriting.
    bool write = std::getenv("ZORVA_WRITE_TIFF_CORPUS") != nullptr;
    for (const auto& [name, bytes] : fixtures::CorpusFiles()) {
        if (write) {
            ASSERT_TRUE(fixtures::WriteBytes(folder + name, bytes)) << name;
        }
        std::string committed = harness::ReadFile(folder + name);
        // A change to Build, MakePlan or Pattern fails here until the seed files are rewritten.
        EXPECT_EQ(std::vector<uint8_t>(committed.begin(), committed.end()), bytes) << name;
        Image image;
        EXPECT_TRUE(LoadTiff((folder + name).c_str(), &image)) << name;
    }
}

}  // namespace

// The quiet decode, for checks that list: every file the loud load refuses (with a box, or
// with the line the game ends on) or shows a box for is refused quietly, with the same
// problem and without a box or a line; a good file decodes to the same pixels.
TEST(TiffQuietDecode, RefusesWhatTheLoudLoadRefusesWithoutABox) {
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* problem;  // what the quiet decode says
        const char* loud;     // what the loud decode says in its box or line
    };
    fixtures::Layout wide;
    wide.width = 4000;  // 12,000 bytes a row: past the reader's row buffer
    wide.height = 1;
    // Five bytes, three short of the header.
    std::vector<uint8_t> cut = ValidBytes();
    cut.resize(5);
    std::vector<uint8_t> notTiff = ValidBytes();
    // Byte 2 is the magic's low byte in a little-endian file, now 43.
    notTiff[2] = 43;
    const Case cases[] = {
        {"row past the buffer", ValidBytes(nullptr, wide), "a row of 12000 bytes does not fit the 10000-byte row buffer",
         "TIF Load Error: case.tif: a row of 12000 bytes"},
        {"cut short", cut, "the file has 5 bytes, fewer than a TIFF header's 8",
         "TIF Load Error: case.tif: the file has 5 bytes"},
        {"not a TIFF", notTiff, "Load:Tiff: File is corrupted, or is not a ", CORRUPT_LINE},
        {"compressed", ValidBytes([](TiffPlan& s) { s.Set(259, fixtures::SHORT, {5}); }), "Compression 5 is not supported",
         COMPRESSION_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        platform::HeadlessPlatform& backend = harness::FreshEngine();
        ASSERT_TRUE(fixtures::WriteBytes("case.tif", c.bytes));
        File file;
        ASSERT_EQ(file.Open("case.tif", FILE_READ | FILE_RANDOM), FILE_OK);
        Image quiet;
        std::string problem;
        testing::internal::CaptureStdout();
        // The quiet decode prints nothing and shows no box, only fills `problem`.
        EXPECT_FALSE(DecodeTiffQuietly(file, "case.tif", &quiet, &problem));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(backend.MessageBoxes().size(), 0u);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // A refused quiet decode leaves the picture without pixels.
        EXPECT_EQ(quiet.pixels, nullptr);
        // The loud decode of the same file says it in a box or on standard output.
        file.Close();
        ASSERT_EQ(file.Open("case.tif", FILE_READ | FILE_RANDOM), FILE_OK);
        Image loud;
        testing::internal::CaptureStdout();
        DecodeTiff(file, "case.tif", &loud);
        std::string said = testing::internal::GetCapturedStdout();
        // Whatever DecodeTiff says, on standard output or in boxes, is gathered into one string
        // and searched.
        for (const auto& box : backend.MessageBoxes()) said += box.text;
        EXPECT_NE(said.find(c.loud), std::string::npos) << said;
    }
    harness::FreshEngine();
    ASSERT_TRUE(fixtures::WriteBytes("good.tif", ValidBytes()));
    File file;
    ASSERT_EQ(file.Open("good.tif", FILE_READ | FILE_RANDOM), FILE_OK);
    Image image;
    // Preset so a successful decode can be seen to leave the problem alone.
    std::string problem = "untouched";
    ASSERT_TRUE(DecodeTiffQuietly(file, "good.tif", &image, &problem));
    EXPECT_EQ(problem, "untouched");
    Image reference;
    ASSERT_TRUE(LoadTiff("good.tif", &reference));
    // The good file must decode to the pixels LoadTiff gives.
    EXPECT_EQ(PixelsOf(image).rgb, PixelsOf(reference).rgb);
}
