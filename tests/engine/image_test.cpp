// Image: allocation and its refused formats, blank images, single pixels, and the
// preparation for each draw purpose on 5-6-5 and 5-5-5 displays, with values worked by hand
// from the conversion rules; the run-length form of masked pictures, worked by hand for a
// small one and kept true to the pixels through every way they change.
#include "engine/image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/pixelformat.h"
#include "engine/sprite_runs.h"
#include "engine/tiff.h"
#include "tests/engine/harness.h"
#include "tests/engine/tiff_fixtures.h"

namespace {

// Masks of the 5-6-5 display format: red in bits 11-15, green in 5-10, blue in 0-4; Use555 moves
// red to bits 10-14 and narrows green to 5 bits.
void Use565() { SetPixelFormat(0xF800, 0x07E0, 0x001F); }
void Use555() { SetPixelFormat(0x7C00, 0x03E0, 0x001F); }

// An image of 3-byte triples as the TIFF reader leaves it; alpha given or none.
void MakeTriples(Image* image, int w, int h, const std::vector<uint8_t>& rgb,
                 const std::vector<uint8_t>& alpha) {
    // The format is triples, plus the alpha bit when alpha is given; rgb must hold w·h·3 bytes and
    // alpha w·h.
    ASSERT_TRUE(image->Allocate(w, h, alpha.empty() ? FORMAT_24BIT : FORMAT_24BIT | FORMAT_ALPHA));
    std::memcpy(image->WritablePixels(), rgb.data(), rgb.size());
    if (!alpha.empty()) std::memcpy(image->alpha, alpha.data(), alpha.size());
}

// Reads the image as PixelCount 16-bit words, so it means something only after the conversion to
// words.
std::vector<uint16_t> WordsOf(const Image& image) {
    return std::vector<uint16_t>(image.Words(), image.Words() + image.PixelCount());
}

std::vector<uint8_t> AlphaOf(const Image& image) {
    return std::vector<uint8_t>(image.alpha, image.alpha + image.PixelCount());
}

// Format 33 is triples with an alpha plane (32 plus the alpha bit 1): 4·3·3 = 36 pixel bytes and
// 12 alpha bytes. Allocating again replaces both, here with 5·2·2 = 20 bytes of words.
TEST(ImageAllocate, TriplesAndWordsWithAnAlphaPlane) {
    Image image;
    ASSERT_TRUE(image.Allocate(4, 3, 33));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.format, 33);
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_NE(image.alpha, nullptr);
    // Every byte of both buffers is writable (the sanitizer build checks the sizes).
    std::memset(image.WritablePixels(), 0xAB, 4 * 3 * 3);
    std::memset(image.alpha, 0xCD, 4 * 3);
    ASSERT_TRUE(image.Allocate(5, 2, 16));
    std::memset(image.WritablePixels(), 0xAB, 5 * 2 * 2);
    EXPECT_EQ(image.format, 16);
    EXPECT_EQ(image.width, 5);
}

struct RefusedAllocation {
    const char* label;
    int width, height, format;
};

void PrintTo(const RefusedAllocation& c, std::ostream* os) { *os << c.label; }

class ImageAllocateRefused : public testing::TestWithParam<RefusedAllocation> {};

// A refused Allocate keeps the old buffer pointer, size and format, so a failure never frees the
// picture it would have replaced.
TEST_P(ImageAllocateRefused, LeavesTheImageAsItWas) {
    Image image;
    ASSERT_TRUE(image.Allocate(2, 1, 32));
    const uint8_t* before = image.pixels;
    EXPECT_FALSE(image.Allocate(GetParam().width, GetParam().height, GetParam().format));
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.format, 32);
}

// Refused: the 2-, 4- and 8-bit formats alone or with a layout, the alpha bit without a layout,
// both layouts (16 | 32 = 48), a width or height of 0 or less, and 16385 in either direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageAllocateRefused,
    testing::Values(RefusedAllocation{"bit2", 2, 2, 2}, RefusedAllocation{"bit4", 2, 2, 4},
                    RefusedAllocation{"bit8", 2, 2, 8}, RefusedAllocation{"bit2_with_triples", 2, 2, 32 | 2},
                    RefusedAllocation{"bit4_with_words", 2, 2, 16 | 4},
                    RefusedAllocation{"bit8_alpha", 2, 2, 33 | 8},
                    RefusedAllocation{"no_pixel_layout", 2, 2, 1},
                    RefusedAllocation{"both_layouts", 2, 2, 48}, RefusedAllocation{"zero_width", 0, 2, 32},
                    RefusedAllocation{"negative_height", 2, -1, 32},
                    RefusedAllocation{"too_wide", 16385, 1, 16}, RefusedAllocation{"too_high", 1, 16385, 16}),
    [](const testing::TestParamInfo<RefusedAllocation>& info) { return info.param.label; });

// CreateBlank gives black words: format 16 for DRAW_PLAIN, and 17 with the alpha bit for
// DRAW_ALPHA. Purposes 5 and 0 are refused and leave no pixels and DRAW_NONE.
TEST(ImageBlank, BlackWithItsPurposeAndFormat) {
    Use565();
    Image plain, alpha;
    plain.CreateBlank(3, 2, DRAW_PLAIN);
    alpha.CreateBlank(2, 2, DRAW_ALPHA);
    EXPECT_EQ(plain.format, 16);
    EXPECT_EQ(plain.purpose, DRAW_PLAIN);
    EXPECT_EQ(WordsOf(plain), std::vector<uint16_t>(6, 0));
    EXPECT_EQ(alpha.format, 17);
    EXPECT_EQ(alpha.purpose, DRAW_ALPHA);
    EXPECT_EQ(WordsOf(alpha), std::vector<uint16_t>(4, 0));

    Image refused;
    refused.CreateBlank(2, 2, 5);
    refused.CreateBlank(2, 2, 0);
    EXPECT_EQ(refused.pixels, nullptr);
    EXPECT_EQ(refused.purpose, DRAW_NONE);
}

// Channel values are already at the display's widths (up to 31, 63, 31), not 0-255: Fill(1, 2, 3)
// packs to (1<<11)|(2<<5)|3 = 0x0843 in each of the 6 words.
TEST(ImagePixels, FillSetAndGetUseTheDisplayFormat) {
    Use565();
    Image image;
    image.CreateBlank(3, 2, DRAW_PLAIN);
    image.Fill(1, 2, 3);
    EXPECT_EQ(WordsOf(image), std::vector<uint16_t>(6, (1 << 11) | (2 << 5) | 3));
    image.SetPixel(2, 1, 31, 63, 31);
    // (2, 1) is word 1·3 + 2 = 5, and full channels set every bit.
    EXPECT_EQ(image.Words()[5], 0xFFFF);
    int r, g, b;
    image.GetPixel(2, 1, &r, &g, &b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(g, 63);
    EXPECT_EQ(b, 31);
    image.GetPixel(0, 0, &r, &g, &b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);

    // The display format is read on each call: after the switch, Fill(31, 0, 1) packs to
    // (31<<10)|1 = 0x7C01 and GetPixel unpacks with the 5-5-5 masks.
    Use555();
    image.Fill(31, 0, 1);
    EXPECT_EQ(image.Words()[0], 0x7C01);
    image.GetPixel(1, 1, &r, &g, &b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 1);
}

// SetPixel ignores coordinates off the image on any side, and GetPixel writes black there instead
// of leaving the 9s; the white fill must come through intact.
TEST(ImagePixels, OutsideTheImageNothingIsSetAndBlackIsRead) {
    Use565();
    Image image;
    image.CreateBlank(2, 2, DRAW_PLAIN);
    image.Fill(31, 63, 31);
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100000, 100000}};
    for (const auto& point : outside) {
        image.SetPixel(point[0], point[1], 0, 0, 0);
        int r = 9, g = 9, b = 9;
        image.GetPixel(point[0], point[1], &r, &g, &b);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 0);
    }
    EXPECT_EQ(WordsOf(image), std::vector<uint16_t>(4, 0xFFFF));
}

TEST(ImagePurpose, ConversionCutsEachChannelToItsWidth) {
    // (255, 128, 7): 5-6-5 gives (255·32)>>8 = 31, (128·64)>>8 = 32, (7·32)>>8 = 0;
    // 5-5-5 gives 31, (128·32)>>8 = 16, 0.
    const std::vector<uint8_t> rgb = {255, 128, 7, 8, 4, 8};
    Use565();
    Image a;
    MakeTriples(&a, 2, 1, rgb, {});
    a.SetPurpose(DRAW_PLAIN);
    EXPECT_EQ(a.format, 16);
    EXPECT_EQ(a.purpose, DRAW_PLAIN);
    // The second pixel (8, 4, 8) gives (8·32)>>8 = 1 and (4·64)>>8 = 1 on 5-6-5; on 5-5-5 below,
    // its green is (4·32)>>8 = 0.
    EXPECT_EQ(WordsOf(a), (std::vector<uint16_t>{(31 << 11) | (32 << 5), (1 << 11) | (1 << 5) | 1}));
    Use555();
    Image b;
    MakeTriples(&b, 2, 1, rgb, {200, 100});
    b.SetPurpose(DRAW_PLAIN);
    EXPECT_EQ(b.format, 17) << "the alpha bit stays";
    EXPECT_EQ(WordsOf(b), (std::vector<uint16_t>{(31 << 10) | (16 << 5), (1 << 10) | (0 << 5) | 1}));
    // A second call does not convert again.
    b.SetPurpose(DRAW_PLAIN);
    EXPECT_EQ(WordsOf(b), (std::vector<uint16_t>{(31 << 10) | (16 << 5), (1 << 10) | 1}));
}

// With an alpha plane, any non-zero alpha counts as opaque: opaque black becomes word 1 so it is
// not taken for a hole, red with alpha 1 keeps its full 0xF800, and both alpha-0 pixels become 0.
// The plane is released and the format is 80.
TEST(ImagePurpose, MaskedWithAlphaKeepsOpaqueBlackAndDropsTransparentPixels) {
    Use565();
    Image image;
    // Opaque black, transparent white, barely opaque red, transparent black.
    MakeTriples(&image, 4, 1, {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0}, {255, 0, 1, 0});
    image.SetPurpose(DRAW_MASKED);
    EXPECT_EQ(WordsOf(image), (std::vector<uint16_t>{1, 0, 0xF800, 0}));
    EXPECT_EQ(image.format, 80);
    EXPECT_EQ(image.alpha, nullptr);
}

TEST(ImagePurpose, MaskedWithoutAlphaLeavesBlackTransparent) {
    Use555();
    Image image;
    MakeTriples(&image, 3, 1, {0, 0, 0, 7, 7, 7, 8, 8, 8}, {});
    image.SetPurpose(DRAW_MASKED);
    // (7·32)>>8 = 0: a very dark pixel becomes 0 too.
    EXPECT_EQ(WordsOf(image), (std::vector<uint16_t>{0, 0, (1 << 10) | (1 << 5) | 1}));
    // Without an alpha plane the result is plain words in format 16, and only the purpose marks
    // the picture as masked.
    EXPECT_EQ(image.format, 16);
    EXPECT_EQ(image.purpose, DRAW_MASKED);
}

// One alpha-preparation case: the display format, the purpose, the input triples and optional
// alpha plane, and the expected words and stored transparency bytes.
struct AlphaCase {
    const char* label;
    bool format555;
    int purpose;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;  // empty: the file had none
    std::vector<uint16_t> words;
    std::vector<uint8_t> transparency;
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.label; }

class ImageAlphaPreparation : public testing::TestWithParam<AlphaCase> {};

// Each case ends in format 17: words plus a transparency plane. The plane stores 255 minus the
// coverage, so alpha 128 gives 127, 255 gives 0 and 0 gives 255. Without a plane the brightness k
// is the coverage, so white on 5-6-5, with k = 166, stores 89.
TEST_P(ImageAlphaPreparation, PremultipliesAndStoresTransparency) {
    const AlphaCase& c = GetParam();
    if (c.format555)
        Use555();
    else
        Use565();
    Image image;
    MakeTriples(&image, static_cast<int>(c.rgb.size() / 3), 1, c.rgb, c.alpha);
    image.SetPurpose(c.purpose);
    EXPECT_EQ(image.format, 17);
    EXPECT_EQ(image.purpose, c.purpose);
    EXPECT_EQ(WordsOf(image), c.words);
    EXPECT_EQ(AlphaOf(image), c.transparency);
}

// White, 5-6-5 channels (31, 63, 31); 5-5-5 (31, 31, 31).
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageAlphaPreparation,
    testing::Values(
        // With a plane: a = 128 gives (128·31)>>8 = 15 and (128·63)>>8 = 31; a = 255 gives 30 and 62.
        AlphaCase{"plane_565",
                  false,
                  DRAW_ALPHA,
                  {255, 255, 255, 255, 255, 255, 255, 255, 255},
                  {128, 255, 0},
                  {(15 << 11) | (31 << 5) | 15, (30 << 11) | (62 << 5) | 30, 0},
                  {127, 0, 255}},
        AlphaCase{"plane_555_add",
                  true,
                  DRAW_ADD,
                  {255, 255, 255, 255, 255, 255},
                  {128, 255},
                  {(15 << 10) | (15 << 5) | 15, (30 << 10) | (30 << 5) | 30},
                  {127, 0}},
        // Without a plane, white on 5-6-5: k = 4·125/3 = 166, channels (166·31)>>8 = 20,
        // (166·63)>>8 = 40, transparency 89. Black: k = 0, fully transparent.
        AlphaCase{"brightness_565",
                  false,
                  DRAW_ALPHA,
                  {255, 255, 255, 0, 0, 0},
                  {},
                  {(20 << 11) | (40 << 5) | 20, 0},
                  {89, 255}},
        // White on 5-5-5: k = 4·93/3 = 124, channels (124·31)>>8 = 15, transparency 131.
        // Pure red (31, 0, 0): k = 41, red (41·31)>>8 = 4, transparency 214.
        AlphaCase{"brightness_555_add",
                  true,
                  DRAW_ADD,
                  {255, 255, 255, 255, 0, 0},
                  {},
                  {(15 << 10) | (15 << 5) | 15, 4 << 10},
                  {131, 214}}),
    [](const testing::TestParamInfo<AlphaCase>& info) { return info.param.label; });

// TakeBuffers moves the pointers, size and format out of source, which is left empty, while the
// target keeps its own purpose.
TEST(ImageTakeBuffers, MovesBuffersAndKeepsThePurpose) {
    Image target, source;
    target.CreateBlank(1, 1, DRAW_MASKED);
    ASSERT_TRUE(source.Allocate(3, 2, 33));
    const uint8_t* pixels = source.pixels;
    target.TakeBuffers(source);
    EXPECT_EQ(target.pixels, pixels);
    EXPECT_EQ(target.width, 3);
    EXPECT_EQ(target.height, 2);
    EXPECT_EQ(target.format, 33);
    EXPECT_EQ(target.purpose, DRAW_MASKED);
    EXPECT_EQ(source.pixels, nullptr);
    EXPECT_EQ(source.alpha, nullptr);
    EXPECT_EQ(source.width, 0);
}

// A 2 × 1 file: red opaque, then green transparent.
void WriteSpriteFile(const char* path) {
    fixtures::Layout layout;
    layout.width = 2;
    layout.height = 1;
    // Four samples per pixel: red, green, blue and alpha.
    layout.samples = 4;
    const uint8_t samples[2][4] = {{255, 0, 0, 255}, {0, 255, 0, 0}};
    // MakePlan asks for each sample s of pixel x on the single row.
    ASSERT_TRUE(fixtures::WriteBytes(
        path, fixtures::Build(fixtures::MakePlan(layout, [&](int x, int, int s) { return samples[x][s]; }))));
}

// Opaque red packs to 0xF800 and transparent green to 0, in the same format 80 as a masked picture
// made from triples with alpha.
TEST(ImageLoad, ReadsTheFileAndPreparesIt) {
    harness::FreshEngine();
    Use565();
    WriteSpriteFile("sprite.tif");
    Image image;
    image.Load("sprite.tif", DRAW_MASKED);
    EXPECT_EQ(image.format, 80);
    EXPECT_EQ(WordsOf(image), (std::vector<uint16_t>{0xF800, 0}));
}

// A reload that fails (levels reload their pictures on every return to the menu) leaves a
// prepared picture exactly as it was: preparing it again would premultiply its colours a
// second time and turn its transparency around.
class ImageFailedReload : public testing::TestWithParam<int> {};

// The same plan is written twice, the second time with the strip offset moved past the end of the
// file.
TEST_P(ImageFailedReload, LeavesThePreparedPictureExactlyAsItWas) {
    const int purpose = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    Use565();
    fixtures::Layout layout;
    layout.width = 2;
    layout.height = 1;
    layout.samples = 4;
    // Pixel 0: white, opaque; pixel 1: grey, half covering.
    const uint8_t samples[2][4] = {{255, 255, 255, 255}, {128, 128, 128, 128}};
    fixtures::TiffPlan plan = fixtures::MakePlan(layout, [&](int x, int, int s) { return samples[x][s]; });
    ASSERT_TRUE(fixtures::WriteBytes("sprite.tif", fixtures::Build(plan)));
    plan.Find(273)->values = {4000};  // the strip lies outside the file
    ASSERT_TRUE(fixtures::WriteBytes("broken.tif", fixtures::Build(plan)));

    Image image;
    image.Load("sprite.tif", purpose);
    // The good load must show no box, so both boxes counted at the end come from the failed
    // reloads.
    ASSERT_TRUE(backend.MessageBoxes().empty());
    const std::vector<uint16_t> words = WordsOf(image);
    const std::vector<uint8_t> alpha = image.alpha != nullptr ? AlphaOf(image) : std::vector<uint8_t>{};
    const uint8_t format = image.format;
    if (purpose == DRAW_ALPHA || purpose == DRAW_ADD) {
        // For alpha and additive drawing, opaque white stores transparency 0 and the half-covering
        // grey 255 − 128 = 127.
        ASSERT_EQ(alpha, (std::vector<uint8_t>{0, 127}));
    }

    // A broken file and a missing one each show one box and leave the words, transparency, format
    // and purpose unchanged.
    for (const char* path : {"broken.tif", "Images\\missing.tif"}) {
        image.Load(path, purpose);
        EXPECT_EQ(WordsOf(image), words) << path;
        EXPECT_EQ(image.alpha != nullptr ? AlphaOf(image) : std::vector<uint8_t>{}, alpha) << path;
        EXPECT_EQ(image.format, format) << path;
        EXPECT_EQ(image.purpose, purpose) << path;
    }
    EXPECT_EQ(backend.MessageBoxes().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Purposes, ImageFailedReload,
                         testing::Values(DRAW_PLAIN, DRAW_MASKED, DRAW_ALPHA, DRAW_ADD));

// A missing file shows a box captioned "Zorva Error" and does not convert the triples already
// held: the format stays 32 and the bytes stay 255.
TEST(ImageLoad, MissingFileLeavesUnpreparedTriplesAsTheyAre) {
    platform::HeadlessPlatform& backend = harness::FreshEngine();
    Use565();
    Image image;
    MakeTriples(&image, 1, 1, {255, 255, 255}, {});
    image.Load("Images\\missing.tif", DRAW_PLAIN);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].caption, "Zorva Error");
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.format, 32);
    EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + 3), (std::vector<uint8_t>{255, 255, 255}));
}

// An image that never held a picture takes the purpose anyway, so drawing it is skipped
// quietly rather than reported as the wrong purpose.
TEST(ImageLoad, MissingFileGivesAnEmptyImageItsPurpose) {
    harness::FreshEngine();
    Image image;
    image.Load("Images\\missing.tif", DRAW_MASKED);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.purpose, DRAW_MASKED);
}

#if defined(__SANITIZE_ADDRESS__)
// Set when the address sanitizer is on; its own reservations would defeat an address-space limit.
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// The process's address space in bytes, from the kernel's account of it.
uint64_t AddressSpaceBytes() {
    // Returns 0 when the status file cannot be read or has no VmSize line; otherwise returns its
    // kB value times 1024.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmSize: %llu kB", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes * 1024;
}

// A picture inside the caps whose preparation finds no memory: the box, and the previous
// picture stays. Run in a child process whose address space leaves room for the decoded
// picture (96 + 32 MiB) but not for its 16-bit form (64 MiB more).
TEST(ImageLoad, NoMemoryToPrepareKeepsThePreviousPictureAndShowsTheBox) {
    if (ADDRESS_SANITIZER) GTEST_SKIP() << "the address sanitizer reserves the address space it needs";
    harness::FreshEngine();
    Use565();
    fixtures::Layout layout;
    // 8192 · 4096 = 33,554,432 pixels, or 32 M: at 1 bit each the file holds 4 MiB, while the
    // 16-bit form needs 64 MiB.
    layout.width = 8192;
    layout.height = 4096;
    layout.samples = 1;
    layout.bits = 1;  // 4 MiB of file for 32 M pixels
    ASSERT_TRUE(
        fixtures::WriteBytes("huge.tif", fixtures::Build(fixtures::MakePlan(layout, fixtures::Pattern))));
    // The child sets its limit to its current size plus 160 MiB, which holds the 128 MiB decoded
    // picture but not another 64 MiB. It exits with 3 if the limit cannot be set, 1 on a wrong
    // result, and 0 when the kept 1 × 1 picture (prepared white, transparency 89) and the single
    // box are as expected. _Exit skips destructors and atexit handlers in the child.
    EXPECT_EXIT(
        {
            platform::HeadlessPlatform& backend = harness::FreshEngine();
            Image image;
            MakeTriples(&image, 1, 1, {255, 255, 255}, {});
            image.SetPurpose(DRAW_ALPHA);
            const std::vector<uint16_t> words = WordsOf(image);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = AddressSpaceBytes() + (128u + 32u) * 1024 * 1024;
            if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
            image.Load("huge.tif", DRAW_ALPHA);
            bool kept = image.width == 1 && WordsOf(image) == words && image.alpha[0] == 89;
            bool boxed =
                backend.MessageBoxes().size() == 1 &&
                backend.MessageBoxes()[0].text ==
                    "TIF Load Error: huge.tif: there is not enough memory to prepare 8192 x 4096 pixels.\n";
            std::_Exit(kept && boxed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Removed by the parent once the child has ended.
    std::remove("huge.tif");
}

// --- the run-length form of masked pictures ----------------------------------------------

using Spans = std::vector<std::pair<int, int>>;  // (start, length) of each span of a row

// Copies one row's spans from the pointer range RowBegin to RowEnd.
Spans RowSpans(const SpriteRuns& runs, int row) {
    Spans spans;
    for (const OpaqueSpan* span = runs.RowBegin(row); span != runs.RowEnd(row); ++span)
        spans.emplace_back(span->start, span->length);
    return spans;
}

// The runs describe the pixels exactly: each row's spans, left to right with a gap between
// them, cover its non-zero words and nothing else.
testing::AssertionResult RunsDescribePixels(const Image& image) {
    // previousEnd is one past the last covered pixel, so start <= previousEnd rejects spans that
    // overlap or touch: two spans need at least one transparent pixel between them. A row with no
    // spans passes only if all its words are 0.
    const SpriteRuns* runs = image.Runs();
    if (runs == nullptr) return testing::AssertionFailure() << "the image has no runs";
    if (runs->Height() != image.height)
        return testing::AssertionFailure() << runs->Height() << " rows of runs for " << image.height;
    for (int y = 0; y < image.height; ++y) {
        std::vector<bool> covered(image.width, false);
        int previousEnd = -1;
        for (auto [start, length] : RowSpans(*runs, y)) {
            if (length < 1 || start <= previousEnd || start + length > image.width)
                return testing::AssertionFailure()
                       << "row " << y << ": span (" << start << ", " << length << ")";
            for (int x = start; x < start + length; ++x) covered[x] = true;
            previousEnd = start + length;
        }
        for (int x = 0; x < image.width; ++x)
            if (covered[x] != (image.Words()[y * image.width + x] != 0))
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") "
                       << (covered[x] ? "is transparent but covered" : "is not covered");
    }
    return testing::AssertionSuccess();
}

// Derive returns a new object that the caller must delete; a width of 0 or null words give nullptr
// instead.
TEST(SpriteRuns, EachRowsOpaqueSpansLeftToRight) {
    const int w = 7;
    const uint16_t words[] = {
        0, 5, 5, 0, 0, 0, 7,  // a span inside and one at the right edge
        0, 0, 0, 0, 0, 0, 0,  // nothing
        1, 1, 1, 1, 1, 1, 1,  // the whole row
        9, 0, 9, 0, 9, 0, 9,  // single pixels
    };
    SpriteRuns* runs = SpriteRuns::Derive(words, w, 4);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->Height(), 4);
    EXPECT_EQ(RowSpans(*runs, 0), (Spans{{1, 2}, {6, 1}}));
    EXPECT_EQ(RowSpans(*runs, 1), Spans{});
    EXPECT_EQ(RowSpans(*runs, 2), (Spans{{0, 7}}));
    EXPECT_EQ(RowSpans(*runs, 3), (Spans{{0, 1}, {2, 1}, {4, 1}, {6, 1}}));
    delete runs;
    EXPECT_EQ(SpriteRuns::Derive(words, 0, 4), nullptr);
    EXPECT_EQ(SpriteRuns::Derive(nullptr, w, 4), nullptr);
}

// A 5 × 3 masked picture from a file with alpha: one transparent pixel at each corner and
// one in the middle, opaque black on the middle row's right edge (kept, as word 1).
void PrepareMasked(Image* image) {
    // Holes at indices 0, 4, 7, 10 and 14; index 9 is x 4 of row 1 and is opaque black, kept as
    // word 1. Row 1 (indices 5 to 9) therefore has a hole at x 2 and spans (0, 2) and (3, 2). The
    // other pixels are greys 40 + 10·i, from 50 upward, and each stays non-zero after conversion.
    ASSERT_TRUE(image->Allocate(5, 3, FORMAT_24BIT | FORMAT_ALPHA));
    for (int i = 0; i < 15; ++i) {
        const bool hole = i == 0 || i == 4 || i == 7 || i == 10 || i == 14;
        const bool black = i == 9;
        std::memset(image->WritablePixels() + 3 * i, black ? 0 : 40 + i * 10, 3);
        image->alpha[i] = hole ? 0 : 255;
    }
    ASSERT_TRUE(image->SetPurpose(DRAW_MASKED));
}

// DESCRIBED: the runs must still match the pixels after the change; DROPPED: the image must hold
// no runs.
enum RunsAfter { DESCRIBED, DROPPED };

// Loads the 2 × 1 sprite file for the purpose.
std::function<void(Image&)> LoadSprite(int purpose) {
    // Writes the 2 × 1 sprite file and loads it over the 5 × 3 picture; the width check confirms
    // that the load replaced it.
    return [purpose](Image& image) {
        WriteSpriteFile("runs.tif");
        image.Load("runs.tif", purpose);
        ASSERT_EQ(image.width, 2);
    };
}

struct ChangeCase {
    const char* label;
    std::function<void(Image&)> change;  // applied to the prepared 5 × 3 picture
    RunsAfter after;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.label; }

// Fill, CreateBlank for masked drawing, a masked Load, taking a masked picture's buffers and a
// failed Load all keep the runs true. SetPixel, writable access to words or pixels, Clear,
// Allocate, any other purpose, a plain Load and taking triples all drop them, and DeriveRuns
// rebuilds them.
const ChangeCase CHANGES[] = {
    {"prepared", [](Image&) {}, DESCRIBED},
    {"prepared_again", [](Image& i) { i.SetPurpose(DRAW_MASKED); }, DESCRIBED},
    {"fill", [](Image& i) { i.Fill(3, 2, 1); }, DESCRIBED},
    {"fill_black", [](Image& i) { i.Fill(0, 0, 0); }, DESCRIBED},
    {"set_pixel_into_a_hole", [](Image& i) { i.SetPixel(2, 1, 31, 0, 0); }, DROPPED},
    {"set_pixel_then_derive",
     [](Image& i) {
         i.SetPixel(2, 1, 31, 0, 0);
         // Black packs to word 0, so the rebuilt runs must leave (1, 1) out as a hole.
         i.SetPixel(1, 1, 0, 0, 0);
         // DeriveRuns rebuilds the runs that the two SetPixel calls dropped.
         ASSERT_TRUE(i.DeriveRuns());
     },
     DESCRIBED},
    {"writable_words", [](Image& i) { i.WritableWords()[7] = 0x1234; }, DROPPED},
    {"writable_pixels", [](Image& i) { i.WritablePixels()[0] = 0xFF; }, DROPPED},
    {"clear", [](Image& i) { i.Clear(); }, DROPPED},
    {"allocate", [](Image& i) { ASSERT_TRUE(i.Allocate(5, 3, FORMAT_16BIT)); }, DROPPED},
    {"create_blank_masked", [](Image& i) { i.CreateBlank(4, 2, DRAW_MASKED); }, DESCRIBED},
    {"create_blank_then_fill",
     [](Image& i) {
         i.CreateBlank(4, 2, DRAW_MASKED);
         i.Fill(1, 1, 1);
     },
     DESCRIBED},
    {"create_blank_plain", [](Image& i) { i.CreateBlank(4, 2, DRAW_PLAIN); }, DROPPED},
    {"purpose_plain", [](Image& i) { i.SetPurpose(DRAW_PLAIN); }, DROPPED},
    {"purpose_alpha", [](Image& i) { i.SetPurpose(DRAW_ALPHA); }, DROPPED},
    {"take_a_masked_picture",
     [](Image& i) {
         Image other;
         other.CreateBlank(3, 4, DRAW_MASKED);
         other.SetPixel(1, 2, 5, 5, 5);
         ASSERT_TRUE(other.DeriveRuns());
         i.TakeBuffers(other);
         // The runs move with the buffers, and the source is left with none.
         EXPECT_EQ(other.Runs(), nullptr);
     },
     DESCRIBED},
    {"take_triples",
     [](Image& i) {
         Image other;
         ASSERT_TRUE(other.Allocate(2, 2, FORMAT_24BIT));
         i.TakeBuffers(other);
     },
     DROPPED},
    {"load_masked", LoadSprite(DRAW_MASKED), DESCRIBED},
    {"load_plain", LoadSprite(DRAW_PLAIN), DROPPED},
    {"load_missing_keeps_the_picture", [](Image& i) { i.Load("Images\\missing.tif", DRAW_MASKED); },
     DESCRIBED},
};

class RunsAfterChange : public testing::TestWithParam<ChangeCase> {};

// The prepared picture is checked before each change, so a failure after the change comes from the
// change itself.
TEST_P(RunsAfterChange, DescribeThePixelsOrAreGone) {
    harness::FreshEngine();
    Use565();
    Image image;
    PrepareMasked(&image);
    ASSERT_TRUE(RunsDescribePixels(image));
    ASSERT_EQ(RowSpans(*image.Runs(), 1), (Spans{{0, 2}, {3, 2}})) << "opaque black is kept";
    const ChangeCase& c = GetParam();
    c.change(image);
    if (c.after == DESCRIBED)
        EXPECT_TRUE(RunsDescribePixels(image));
    else
        EXPECT_EQ(image.Runs(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryChange, RunsAfterChange, testing::ValuesIn(CHANGES),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.label; });

}  // namespace
