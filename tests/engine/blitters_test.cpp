// Drawing on the headless back surface, on 5-6-5 and 5-5-5 displays: the shared clipping at
// every edge for each blitter, each blitter's per-pixel result worked by hand from its rule,
// the wrong-purpose report, tiles, lines, circles, pixels, rectangles, clearing and text.
#include "engine/blitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/pixelformat.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

// Most tests use this 24 × 16 screen; the clip cases are written in terms of it.
constexpr int W = 24;  // the small screen of most tests
constexpr int H = 16;

// Each pixel gets its own value, so a write in the wrong place shows. On the 1,024 × 768 screens
// the sum passes 0xFFFF and wraps, but the expectations and At compare the same 16-bit value.
uint16_t Background(int x, int y) { return static_cast<uint16_t>(0x1000 + x * 37 + y * 301); }

// Paints the full row length, padding included, so that the padding checks can tell whether a
// blitter wrote past the visible width.
void PaintBackground() {
    for (int y = 0; y < Zorva.height; ++y)
        for (int x = 0; x < Zorva.rowLength; ++x) Zorva.pixels[Zorva.rowStart[y] + x] = Background(x, y);
}

// Starts the engine on a w × h back surface, locks it and paints the background.
platform::HeadlessPlatform& StartScreen(bool format555, int w = W, int h = H, int pitch = 0) {
    // backPitch is in bytes, and 0 lets the platform pick rows exactly the width apart. The
    // backend is returned so that tests can read its message boxes or make its locks fail.
    platform::HeadlessConfig config;
    config.format555 = format555;
    config.backPitch = pitch;
    platform::HeadlessPlatform& backend = harness::FreshEngine(config);
    EXPECT_TRUE(Zorva.Initialize(0, w, h));
    EXPECT_TRUE(Zorva.LockBackBuffer());
    PaintBackground();
    return backend;
}

// Reads through rowStart, so it follows the surface's pitch and not its width.
uint16_t At(int x, int y) { return Zorva.pixels[Zorva.rowStart[y] + x]; }

// A prepared image with the given words and (for alpha and additive) transparency bytes; a
// masked one has its runs, so DrawMasked draws from them.
void MakeImage(Image* image, int w, int h, int purpose, const std::function<uint16_t(int, int)>& word,
               const std::function<uint8_t(int, int)>& transparency = nullptr) {
    // A DRAW_NONE image is made as a plain one and then marked DRAW_NONE, which gives an
    // unprepared image with buffers.
    image->CreateBlank(w, h, purpose == DRAW_NONE ? DRAW_PLAIN : purpose);
    image->purpose = static_cast<uint8_t>(purpose);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Image words are packed w to a row, and the transparency plane is indexed the same
            // way.
            image->WritableWords()[y * w + x] = word(x, y);
            if (transparency) image->alpha[y * w + x] = transparency(x, y);
        }
    // Runs are derived after every word is written, so a masked image's runs describe exactly its
    // non-zero words.
    image->DeriveRuns();
}

// Stays between 0x8421 and 0xFFFF for every size used here, so it is never 0, the word the masked
// blitter skips.
uint16_t ImageWord(int x, int y) { return static_cast<uint16_t>(0x8421 + (y << 8) + x * 3); }

// --- per-pixel rules, as the blitters state them --------------------------------------

uint16_t AlphaRule(uint16_t d, uint16_t s, int t, bool format555) {
    // Each channel of the destination is scaled by t/256 and masked back to its own field, so the
    // bits shifted down do not spill into the channel below. Blue is lowest and needs no mask. The
    // source is then added with no saturation, wrapping at 16 bits. t = 0 gives exactly the
    // source.
    uint32_t red = format555 ? 0x7C00 : 0xF800, green = format555 ? 0x03E0 : 0x07E0, blue = 0x1F;
    // t = 255 is handled apart: scaling by 255/256 would darken the destination, but the rule
    // keeps it unchanged.
    if (t == 255) return d;
    uint32_t n = ((d & blue) * t) >> 8;
    n |= (((d & green) * t) >> 8) & green;
    n |= (((d & red) * t) >> 8) & red;
    return static_cast<uint16_t>(n + s);
}

// Apart from 255 the transparency plays no part: each channel is the saturated sum. For example,
// green 0x0400 + 0x0400 = 0x0800 goes past the 5-6-5 mask 0x07E0 and is held at 0x07E0, without
// carrying into red.
uint16_t AddRule(uint16_t d, uint16_t s, int t, bool format555) {
    uint32_t red = format555 ? 0x7C00 : 0xF800, green = format555 ? 0x03E0 : 0x07E0, blue = 0x1F;
    if (t == 255 || s == 0) return d;
    return static_cast<uint16_t>(std::min<uint32_t>((d & blue) + (s & blue), blue) |
                                 std::min<uint32_t>((d & green) + (s & green), green) |
                                 std::min<uint32_t>((d & red) + (s & red), red));
}

// --- clipping, shared by the four blitters --------------------------------------------

enum Blitter { PLAIN, MASKED, ALPHA, ADD };

// An image of w × h placed with its top-left at x, y; the clip is inclusive on all four sides.
struct ClipCase {
    const char* label;
    int x, y, w, h;
    int clip[4];  // left, top, right, bottom; all -1: the whole screen
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.label; }

// far_away is placed near the limits of int; the last two cases have clip rectangles that cross
// over themselves, so nothing is visible and the screen must stay untouched.
const ClipCase CLIP_CASES[] = {
    {"inside", 4, 5, 3, 2, {-1, -1, -1, -1}},
    {"left_edge", -1, 3, 3, 2, {-1, -1, -1, -1}},
    {"right_edge", W - 2, 3, 3, 2, {-1, -1, -1, -1}},
    {"top_edge", 2, -1, 3, 2, {-1, -1, -1, -1}},
    {"bottom_edge", 2, H - 1, 3, 2, {-1, -1, -1, -1}},
    {"top_left_corner_minus5", -5, -5, 8, 8, {-1, -1, -1, -1}},
    {"bottom_right_corner", W - 2, H - 1, 3, 2, {-1, -1, -1, -1}},
    {"larger_than_screen", -2, -3, W + 5, H + 6, {-1, -1, -1, -1}},
    {"right_of_screen", W, 0, 3, 2, {-1, -1, -1, -1}},
    {"left_of_screen", -3, 0, 3, 2, {-1, -1, -1, -1}},
    {"above_screen", 0, -2, 3, 2, {-1, -1, -1, -1}},
    {"below_screen", 0, H, 3, 2, {-1, -1, -1, -1}},
    {"far_away", 2000000000, -2000000000, 3, 2, {-1, -1, -1, -1}},
    {"clip_left_top", 2, 1, 3, 3, {3, 2, 10, 9}},
    {"clip_right_bottom", 9, 8, 3, 3, {3, 2, 10, 9}},
    {"clip_all_sides", 1, 0, 12, 12, {3, 2, 10, 9}},
    {"right_of_clip", 11, 4, 3, 2, {3, 2, 10, 9}},
    {"below_clip", 4, 10, 3, 2, {3, 2, 10, 9}},
    {"clip_beyond_surface", -1, -1, W + 2, H + 2, {-10, -10, 5000, 5000}},
    {"clip_left_of_its_right", 0, 0, 20, 10, {10, 2, 5, 9}},
    {"clip_top_below_its_bottom", 0, 0, 20, 10, {2, 8, 12, 3}},
};

// Indexed by the Blitter value, so the names follow the enum's order.
const char* BlitterName(Blitter blitter) {
    static const char* const NAMES[] = {"plain", "masked", "alpha", "add"};
    return NAMES[blitter];
}

// Back surfaces whose rows are their width apart, and ones with 7 words of padding after
// each row: a blitter stepping rows by the width instead of the pitch fails the second.
constexpr int PADDED_PITCH = (W + 7) * 2;

// Every combination of 5-5-5 or 5-6-5, blitter, clip case and pitch: 2 × 4 × 21 × 2 = 672 tests.
class ClipTest : public testing::TestWithParam<std::tuple<bool, Blitter, ClipCase, int>> {};

// The expected screen is built pixel by pixel, independently of the blitters, and compared in
// full.
TEST_P(ClipTest, DrawsExactlyTheVisiblePartFromTheRightSourcePixel) {
    auto [format555, blitter, c, pitch] = GetParam();
    StartScreen(format555, W, H, pitch);
    // PADDED_PITCH is (24 + 7) × 2 = 62 bytes, which is 31 words a row.
    ASSERT_EQ(Zorva.rowLength, pitch == 0 ? W : pitch / 2);
    // When all four are -1, SetClip is not called, and the clip Initialize leaves is expected to
    // cover the whole screen.
    bool wholeScreen = c.clip[0] == -1;
    if (!wholeScreen) Zorva.SetClip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    // The expected clip is the given one cut to the surface, so clip_beyond_surface expects 0 to W
    // - 1 and 0 to H - 1.
    int left = wholeScreen ? 0 : std::max(c.clip[0], 0), top = wholeScreen ? 0 : std::max(c.clip[1], 0);
    int right = wholeScreen ? W - 1 : std::min(c.clip[2], W - 1);
    int bottom = wholeScreen ? H - 1 : std::min(c.clip[3], H - 1);

    const int purposes[] = {DRAW_PLAIN, DRAW_MASKED, DRAW_ALPHA, DRAW_ADD};
    // A transparency that varies, so that a wrong source offset shows in the alpha plane too.
    auto transparency = [](int x, int y) {
        // About a third of the pixels are 255, which leaves the destination. The others are x × 9,
        // at most 252 for these widths, so the value also changes with the column.
        return static_cast<uint8_t>((x * 13 + y * 7) % 3 == 0 ? 255 : x * 9);
    };
    Image image;
    MakeImage(&image, c.w, c.h, purposes[blitter], ImageWord, transparency);
    int result = 0;
    switch (blitter) {
        case PLAIN:
            result = Zorva.DrawPlain(c.x, c.y, &image);
            break;
        case MASKED:
            result = Zorva.DrawMasked(c.x, c.y, &image);
            break;
        case ALPHA:
            result = Zorva.DrawAlpha(c.x, c.y, &image);
            break;
        case ADD:
            result = Zorva.DrawAdd(c.x, c.y, &image);
            break;
    }
    // A draw that is clipped away entirely still returns 1.
    EXPECT_EQ(result, 1);
    // Every wrong pixel is counted, but only the first five are reported.
    int wrong = 0;
    for (int sy = 0; sy < H; ++sy)
        for (int sx = 0; sx < W; ++sx) {
            // 64-bit arithmetic keeps sx - 2,000,000,000 from overflowing in the far_away case.
            int64_t ix = static_cast<int64_t>(sx) - c.x, iy = static_cast<int64_t>(sy) - c.y;
            bool covered = ix >= 0 && iy >= 0 && ix < c.w && iy < c.h;
            bool visible = covered && sx >= left && sx <= right && sy >= top && sy <= bottom;
            uint16_t d = Background(sx, sy);
            uint16_t expected = d;
            if (visible) {
                uint16_t s = ImageWord(static_cast<int>(ix), static_cast<int>(iy));
                int t = transparency(static_cast<int>(ix), static_cast<int>(iy));
                // Plain and masked both copy here: masked would leave a 0 word undrawn, and
                // ImageWord never gives one.
                if (blitter == PLAIN || blitter == MASKED) expected = s;  // the words are never 0
                if (blitter == ALPHA) expected = AlphaRule(d, s, t, format555);
                if (blitter == ADD) expected = AddRule(d, s, t, format555);
            }
            if (At(sx, sy) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << sx << ", " << sy << ") is " << At(sx, sy) << ", expected "
                              << expected;
        }
    // The padding after each row is never drawn on, unless the clip rectangle itself
    // reaches into it (it is the surface's own memory).
    bool paddingClipped = wholeScreen || c.clip[2] < W;
    for (int sy = 0; sy < H && paddingClipped; ++sy)
        for (int sx = W; sx < Zorva.rowLength; ++sx)
            if (At(sx, sy) != Background(sx, sy) && ++wrong <= 5)
                ADD_FAILURE() << "padding (" << sx << ", " << sy << ") was drawn on";
    EXPECT_EQ(wrong, 0);
}

// Test names read like 565_alpha_left_edge_padded.
INSTANTIATE_TEST_SUITE_P(Edges, ClipTest,
                         testing::Combine(testing::Bool(), testing::Values(PLAIN, MASKED, ALPHA, ADD),
                                          testing::ValuesIn(CLIP_CASES), testing::Values(0, PADDED_PITCH)),
                         [](const testing::TestParamInfo<ClipTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param) ? "555_" : "565_") +
                                    BlitterName(std::get<1>(info.param)) + "_" +
                                    std::get<2>(info.param).label +
                                    (std::get<3>(info.param) != 0 ? "_padded" : "");
                         });

// --- masked pictures: from their runs and pixel by pixel -------------------------------

using MaskedDraw = void (*)(int x, int y, const Image& image);

// The whole surface, padding included, after drawing the picture on the background.
std::vector<uint16_t> DrawnOnBackground(MaskedDraw draw, int x, int y, const Image& image) {
    // Repaints first, so that each way of drawing starts from the same screen.
    PaintBackground();
    draw(x, y, image);
    return std::vector<uint16_t>(Zorva.pixels,
                                 Zorva.pixels + static_cast<size_t>(Zorva.rowLength) * Zorva.height);
}

// The masked rule on the same surface: inside the clip rectangle (kept on the surface),
// each screen pixel covered by a non-zero word of the picture shows that word.
std::vector<uint16_t> MaskedRule(int x, int y, const Image& image) {
    // The clip is cut to rowLength rather than to the width, so where the clip reaches into the
    // padding, the rule expects the picture drawn there too, as ClipTest allows.
    const int left = std::max(Zorva.clipLeft, 0), top = std::max(Zorva.clipTop, 0);
    const int right = std::min(Zorva.clipRight, Zorva.rowLength - 1);
    const int bottom = std::min(Zorva.clipBottom, Zorva.height - 1);
    std::vector<uint16_t> screen(static_cast<size_t>(Zorva.rowLength) * Zorva.height);
    for (int sy = 0; sy < Zorva.height; ++sy)
        for (int sx = 0; sx < Zorva.rowLength; ++sx) {
            uint16_t& out = screen[static_cast<size_t>(sy) * Zorva.rowLength + sx];
            out = Background(sx, sy);
            // 64-bit arithmetic again, for positions far off the surface.
            const int64_t ix = static_cast<int64_t>(sx) - x, iy = static_cast<int64_t>(sy) - y;
            if (sx < left || sx > right || sy < top || sy > bottom || ix < 0 || iy < 0 || ix >= image.width ||
                iy >= image.height)
                continue;
            // Row-major, width words to a row, as MakeImage writes them.
            const uint16_t word = image.Words()[iy * image.width + ix];
            if (word != 0) out = word;
        }
    return screen;
}

// Both ways of drawing give the rule's screen; the first difference is reported.
testing::AssertionResult BothFollowTheRule(int x, int y, const Image& image) {
    // DrawMaskedByPixels and DrawMaskedByRuns must each reproduce this surface word for word,
    // padding included. Returning an AssertionResult lets the caller stop at the first position
    // that fails, with its message.
    const std::vector<uint16_t> expected = MaskedRule(x, y, image);
    const std::pair<const char*, MaskedDraw> ways[] = {{"pixel by pixel", DrawMaskedByPixels},
                                                       {"from the runs", DrawMaskedByRuns}};
    for (auto [name, draw] : ways) {
        const std::vector<uint16_t> drawn = DrawnOnBackground(draw, x, y, image);
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != expected[i])
                return testing::AssertionFailure()
                       << "drawn " << name << " at (" << x << ", " << y << "): screen pixel ("
                       << i % Zorva.rowLength << ", " << i / Zorva.rowLength << ") is " << drawn[i]
                       << ", expected " << expected[i];
    }
    return testing::AssertionSuccess();
}

// Holes in a scatter that leaves rows of one to several spans, some at the edges.
uint16_t ScatteredWord(int x, int y) {
    // A 0 where (x + 2y) is a multiple of 5 or where xy leaves 3 after division by 7; every other
    // pixel gets ImageWord.
    return (x + 2 * y) % 5 == 0 || (x * y) % 7 == 3 ? 0 : ImageWord(x, y);
}

class MaskedRunsClipTest : public testing::TestWithParam<std::tuple<ClipCase, int>> {};

// The runs must exist, or the drawing from the runs would not be the one under test.
TEST_P(MaskedRunsClipTest, RunsDrawWhatThePixelsDraw) {
    auto [c, pitch] = GetParam();
    StartScreen(false, W, H, pitch);
    if (c.clip[0] != -1) Zorva.SetClip(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    Image image;
    MakeImage(&image, c.w, c.h, DRAW_MASKED, ScatteredWord);
    ASSERT_NE(image.Runs(), nullptr);
    // Each clip case, at both pitches, on a 5-6-5 screen.
    EXPECT_TRUE(BothFollowTheRule(c.x, c.y, image));
}

INSTANTIATE_TEST_SUITE_P(Edges, MaskedRunsClipTest,
                         testing::Combine(testing::ValuesIn(CLIP_CASES), testing::Values(0, PADDED_PITCH)),
                         [](const testing::TestParamInfo<MaskedRunsClipTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) != 0 ? "_padded" : "");
                         });

// Each row's spans, as (start, length), of a 72 × 9 picture: spans of every length the copy
// treats apart (1, 2 and 3, 4 to 7, 8 to 15, 16 to 31, 32 to 64, more), at either edge and inside, an
// empty row and a whole one.
const std::vector<std::pair<int, int>> SPAN_ROWS[] = {
    {{0, 72}},
    {},
    {{0, 1}, {2, 2}, {5, 3}, {9, 4}, {14, 5}, {20, 7}, {28, 8}, {37, 9}, {47, 15}, {63, 9}},
    {{0, 1}, {71, 1}},
    {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {40, 1}, {42, 2}, {45, 3}, {69, 3}},
    {{2, 68}},
    {{0, 64}, {65, 7}},
    {{0, 16}, {17, 31}, {50, 22}},
    {{1, 32}, {34, 37}},
};

// Every position of the spans' picture across and beyond a 100 × 12 surface with padded
// rows, drawn whole and inside a clip rectangle that cuts it on every side.
TEST(MaskedRuns, EveryPositionAcrossEveryEdge) {
    // A 100 × 12 surface drawn with 105-word rows, so 5 words of padding follow each row.
    constexpr int SW = 100, SH = 12;
    // The picture is 72 wide and has one row for each entry of SPAN_ROWS.
    const int w = 72, h = static_cast<int>(std::size(SPAN_ROWS));
    Image image;
    // Inside a span the word is 0x0801 + 97y + x, never 0; everywhere else it is 0, so the holes
    // are exactly the gaps between the spans.
    MakeImage(&image, w, h, DRAW_MASKED, [](int x, int y) {
        for (auto [start, length] : SPAN_ROWS[y])
            if (x >= start && x < start + length) return static_cast<uint16_t>(0x0801 + y * 97 + x);
        return uint16_t{0};
    });
    ASSERT_NE(image.Runs(), nullptr);
    // The whole screen, and a clip rectangle inside the surface that cuts the picture on every
    // side.
    const int clips[][4] = {{-1, -1, -1, -1}, {9, 2, 80, 8}};
    for (const auto& clip : clips) {
        // The screen is restarted on each pass, so the previous pass's clip does not carry over.
        StartScreen(false, SW, SH, (SW + 5) * 2);
        if (clip[0] != -1) Zorva.SetClip(clip[0], clip[1], clip[2], clip[3]);
        // From one pixel fully beyond the left or top edge to one fully beyond the right or
        // bottom: 24 rows by 175 columns, which is 4,200 positions per clip, each drawn both ways.
        for (int y = -h - 1; y <= SH + 1; ++y)
            for (int x = -w - 1; x <= SW + 1; ++x) ASSERT_TRUE(BothFollowTheRule(x, y, image));
    }
}

// The image's word at (x, y) is 8y + x + 1. Drawn at -5, -5, screen (0, 0) shows image (5, 5),
// which is 46, and (2, 2) shows (7, 7), which is 64; column 3 and row 3 would need image column or
// row 8, past its edge.
TEST(Clip, TopLeftAtMinusFiveShowsTheImageFromFiveFive) {
    StartScreen(false);
    Image image;
    MakeImage(&image, 8, 8, DRAW_PLAIN, [](int x, int y) { return static_cast<uint16_t>(y * 8 + x + 1); });
    EXPECT_EQ(Zorva.DrawPlain(-5, -5, &image), 1);
    EXPECT_EQ(At(0, 0), 5 * 8 + 5 + 1);
    EXPECT_EQ(At(2, 2), 7 * 8 + 7 + 1);
    EXPECT_EQ(At(3, 0), Background(3, 0));
    EXPECT_EQ(At(0, 3), Background(0, 3));
}

// Blocks of a quarter million words or more take the streaming copy.
TEST(Clip, LargePlainBlockCopiesEveryVisiblePixel) {
    // 1,001 × 700 is 700,700 words, well over 262,144. At -3, 75 the block covers screen columns 0
    // to 997; of its 700 rows only 693 fit below row 75.
    StartScreen(false, 1024, 768);
    Image image;
    auto word = [](int x, int y) { return static_cast<uint16_t>(x * 7 + y * 1031 + 1); };
    MakeImage(&image, 1001, 700, DRAW_PLAIN, word);
    EXPECT_EQ(Zorva.DrawPlain(-3, 75, &image), 1);
    int wrong = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            bool covered = x < 1001 - 3 && y >= 75;
            uint16_t expected = covered ? word(x + 3, y - 75) : Background(x, y);
            if (At(x, y) != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// --- per-pixel results, worked by hand ------------------------------------------------

struct PixelCase {
    // Destination, source, transparency byte and the pixel expected after drawing.
    uint16_t d, s;
    uint8_t t;
    uint16_t expected;
};

struct BlendTable {
    const char* label;
    bool format555;
    Blitter blitter;
    std::vector<PixelCase> cases;
};

void PrintTo(const BlendTable& c, std::ostream* os) { *os << c.label; }

// The tables work the rules through by hand, with none of the test's own rules used. Plain copies
// even a 0 source word; masked leaves the destination wherever the source is 0.
const BlendTable BLEND_TABLES[] = {
    {"plain",
     false,
     PLAIN,
     {{0x1234, 0x0000, 0, 0x0000}, {0x1234, 0xFFFF, 0, 0xFFFF}, {0, 0x0841, 0, 0x0841}}},
    {"masked_565",
     false,
     MASKED,
     {{0x1234, 0x0000, 0, 0x1234}, {0x1234, 0x0001, 0, 0x0001}, {0x1234, 0xFFFF, 0, 0xFFFF}}},
    {"masked_555", true, MASKED, {{0x1234, 0x0000, 0, 0x1234}, {0x0000, 0x7C00, 0, 0x7C00}}},
    // t = 0 replaces the destination; t = 255 leaves it. White at t = 128: blue (31·128)>>8 =
    // 15, green (0x7E0·128)>>8 = 0x3F0 & 0x7E0 = 0x3E0, red 0x7C00 & 0xF800 = 0x7800, sum
    // 0x7BEF, plus 0x0841 = 0x8430. White at t = 254 plus 0xFFFF: 0xF7DE + 0xFFFF wraps to
    // 0xF7DD. 0x1234 at t = 64: blue 20 → 5, green 0x220 → 0x88 & 0x7E0 = 0x80, red 0x1000 →
    // 0x400 & 0xF800 = 0.
    {"alpha_565",
     false,
     ALPHA,
     {{0xFFFF, 0x1234, 0, 0x1234},
      {0xABCD, 0x1234, 255, 0xABCD},
      {0xFFFF, 0x0841, 128, 0x8430},
      {0xFFFF, 0xFFFF, 254, 0xF7DD},
      {0x1234, 0x0000, 64, 0x0085}}},
    // 5-5-5: white 0x7FFF at 128: 15 | 0x1E0 | 0x3C00 = 0x3DEF, plus 0x0421 = 0x4210. 0xFFFF
    // at 254: 0x1E | (0x3D8 & 0x3E0 = 0x3C0) | (0x7B08 & 0x7C00 = 0x7800) = 0x7BDE, plus
    // 0xFFFF wraps to 0x7BDD. 0x1234 at 64: 5 | 0x80 | 0x400 = 0x485.
    {"alpha_555",
     true,
     ALPHA,
     {{0x7FFF, 0x1234, 0, 0x1234},
      {0x2345, 0x1234, 255, 0x2345},
      {0x7FFF, 0x0421, 128, 0x4210},
      {0xFFFF, 0xFFFF, 254, 0x7BDD},
      {0x1234, 0x0000, 64, 0x0485}}},
    // Full red onto full red stays full red; green and blue saturate without carrying;
    // 0x0821 + 0x0841 adds each channel: 0x1000 | 0x0060 | 2. t = 255 or a black source: nothing.
    {"add_565",
     false,
     ADD,
     {{0xF800, 0xF800, 0, 0xF800},
      {0x0400, 0x0400, 0, 0x07E0},
      {0x0010, 0x0010, 0, 0x001F},
      {0x0821, 0x0841, 100, 0x1062},
      {0x1234, 0x0841, 255, 0x1234},
      {0x1234, 0x0000, 0, 0x1234},
      {0xFFFF, 0xFFFF, 0, 0xFFFF}}},
    {"add_555",
     true,
     ADD,
     {{0x7C00, 0x7C00, 0, 0x7C00},
      {0x0200, 0x0200, 0, 0x03E0},
      {0x0010, 0x0010, 0, 0x001F},
      {0x0421, 0x0421, 7, 0x0842},
      {0x1234, 0x0421, 255, 0x1234},
      {0x1234, 0x0000, 0, 0x1234},
      {0x7FFF, 0x7FFF, 0, 0x7FFF}}},
};

// One test for each table in BLEND_TABLES.
class BlendTest : public testing::TestWithParam<BlendTable> {};

// -1 only for a Blitter value outside the four.
int Draw(Blitter blitter, int x, int y, const Image& image) {
    switch (blitter) {
        case PLAIN:
            return Zorva.DrawPlain(x, y, &image);
        case MASKED:
            return Zorva.DrawMasked(x, y, &image);
        case ALPHA:
            return Zorva.DrawAlpha(x, y, &image);
        case ADD:
            return Zorva.DrawAdd(x, y, &image);
    }
    return -1;
}

// Rows of 19 pixels: two runs of eight and a tail of three, in two arrangements: the cases
// in turn, and each case alone filling a whole row.
TEST_P(BlendTest, EachPixelFollowsTheRule) {
    // Row 0 cycles through the cases along x; row y from 1 on repeats case y - 1 along the whole
    // row. The largest table, 7 cases, uses 8 rows.
    const BlendTable& table = GetParam();
    StartScreen(table.format555);
    const int purposes[] = {DRAW_PLAIN, DRAW_MASKED, DRAW_ALPHA, DRAW_ADD};
    constexpr int N = 19;
    int rows = 1 + static_cast<int>(table.cases.size());
    auto caseAt = [&](int x, int y) -> const PixelCase& {
        return y == 0 ? table.cases[x % table.cases.size()] : table.cases[y - 1];
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < N; ++x) Zorva.pixels[Zorva.rowStart[1 + y] + 2 + x] = caseAt(x, y).d;
    Image image;
    MakeImage(
        &image, N, rows, purposes[table.blitter], [&](int x, int y) { return caseAt(x, y).s; },
        [&](int x, int y) { return caseAt(x, y).t; });
    EXPECT_EQ(Draw(table.blitter, 2, 1, image), 1);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < N; ++x)
            EXPECT_EQ(At(2 + x, 1 + y), caseAt(x, y).expected) << "row " << y << " pixel " << x;
    // The pixels just left and right of the drawn block in its first row stay as they were.
    EXPECT_EQ(At(1, 1), Background(1, 1));
    EXPECT_EQ(At(2 + N, 1), Background(2 + N, 1));
}

INSTANTIATE_TEST_SUITE_P(Rules, BlendTest, testing::ValuesIn(BLEND_TABLES),
                         [](const testing::TestParamInfo<BlendTable>& info) { return info.param.label; });

// Layouts other than 5-6-5 and 5-5-5 take the masks the display reports.
// Rows of nine: one run of eight and a single pixel.
TEST(BlendOtherFormat, OtherLayoutsUseTheirOwnMasks) {
    // Changes the global pixel format, so later draws take the new masks.
    StartScreen(false);
    auto paint = [](int row, uint16_t word) {
        for (int x = 0; x < 9; ++x) Zorva.pixels[Zorva.rowStart[row] + x] = word;
    };
    auto expectRow = [](int row, uint16_t word) {
        for (int x = 0; x < 9; ++x) EXPECT_EQ(At(x, row), word) << "row " << row << " pixel " << x;
    };
    Image alpha, add;
    // One pixel 0x0001 blended at 128, and one 0x0888 added at 0 (which is not 255, so it is
    // added).
    MakeImage(
        &alpha, 9, 1, DRAW_ALPHA, [](int, int) { return uint16_t{0x0001}; },
        [](int, int) { return uint8_t{128}; });
    MakeImage(
        &add, 9, 1, DRAW_ADD, [](int, int) { return uint16_t{0x0888}; }, [](int, int) { return uint8_t{0}; });

    // A 4-4-4 layout. The routines are installed again after the change so the blitters take the
    // new masks.
    SetPixelFormat(0x0F00, 0x00F0, 0x000F);
    InstallDrawRoutines(&Zorva.routines);
    // Row 0 is 4-4-4 white, and row 1 holds 0x888 in each channel.
    paint(0, 0x0FFF);
    paint(1, 0x0888);
    Zorva.DrawAlpha(0, 0, &alpha);
    Zorva.DrawAdd(0, 1, &add);
    // Half of 0xF00, 0xF0, 0xF, each cut to its channel: 0x700 | 0x70 | 7, plus 1.
    expectRow(0, 0x0778);
    // 0x800 + 0x800 saturates at 0xF00 without reaching bit 12; likewise green and blue.
    expectRow(1, 0x0FFF);

    // Blue on top (5-6-5 reversed): half of full blue is 0x7800; no bit falls into green.
    SetPixelFormat(0x001F, 0x07E0, 0xF800);
    // Installed once more for the reversed layout.
    InstallDrawRoutines(&Zorva.routines);
    paint(2, 0xF800);
    Zorva.DrawAlpha(0, 2, &alpha);
    expectRow(2, 0x7800 + 1);
    // Puts back the 5-6-5 masks so the changed format does not outlast this test.
    SetPixelFormat(0xF800, 0x07E0, 0x001F);
}

// --- wrong purpose and nothing to draw --------------------------------------------------

struct MisuseCase {
    // op is ignored when tiled is true; DRAW_NONE stands for an image that was never prepared.
    const char* label;
    Blitter op;
    bool tiled;
    int purpose;  // of the image passed; -1: no image at all
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.label; }

class MisuseTest : public testing::TestWithParam<MisuseCase> {};

TEST_P(MisuseTest, ReportsStatus33DrawsNothingAndReturns0) {
    const MisuseCase& c = GetParam();
    platform::HeadlessPlatform& backend = StartScreen(false);
    Image image;
    // White words at transparency 0, so any draw would visibly change the screen.
    if (c.purpose >= 0)
        MakeImage(
            &image, 3, 3, c.purpose, [](int, int) { return uint16_t{0xFFFF}; },
            [](int, int) { return uint8_t{0}; });
    const Image* passed = c.purpose >= 0 ? &image : nullptr;
    // DrawTiled takes only plain images, so a masked one is refused like the others.
    int result = c.tiled ? Zorva.DrawTiled(0, 0, passed) : 0;
    if (!c.tiled) {
        switch (c.op) {
            case PLAIN:
                result = Zorva.DrawPlain(1, 1, passed);
                break;
            case MASKED:
                result = Zorva.DrawMasked(1, 1, passed);
                break;
            case ALPHA:
                result = Zorva.DrawAlpha(1, 1, passed);
                break;
            case ADD:
                result = Zorva.DrawAdd(1, 1, passed);
                break;
        }
    }
    // The refusal returns 0, sets the status and shows exactly one box naming the error. A null
    // image is refused the same way.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Zorva.status, IMAGEUSE_FAILED);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_NE(backend.MessageBoxes()[0].text.find("Error: IMAGEUSE_FAILED (Image used incorrectly)"),
              std::string::npos);
    // The first changed pixel stops the test.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(At(x, y), Background(x, y));
}

INSTANTIATE_TEST_SUITE_P(Cases, MisuseTest,
                         testing::Values(MisuseCase{"masked_to_plain", PLAIN, false, DRAW_MASKED},
                                         MisuseCase{"plain_to_masked", MASKED, false, DRAW_PLAIN},
                                         MisuseCase{"add_to_alpha", ALPHA, false, DRAW_ADD},
                                         MisuseCase{"alpha_to_add", ADD, false, DRAW_ALPHA},
                                         MisuseCase{"unprepared_to_plain", PLAIN, false, DRAW_NONE},
                                         MisuseCase{"masked_to_tiled", PLAIN, true, DRAW_MASKED},
                                         MisuseCase{"none_to_plain", PLAIN, false, -1},
                                         MisuseCase{"none_to_masked", MASKED, false, -1},
                                         MisuseCase{"none_to_alpha", ALPHA, false, -1},
                                         MisuseCase{"none_to_add", ADD, false, -1},
                                         MisuseCase{"none_to_tiled", PLAIN, true, -1}),
                         [](const testing::TestParamInfo<MisuseCase>& info) { return info.param.label; });

// Unlike a misuse, an image of the right purpose with nothing to draw returns 1, shows no box and
// leaves the status at INIT_DONE.
TEST(NothingToDraw, ImagesWithoutBuffersReturn1Silently) {
    platform::HeadlessPlatform& backend = StartScreen(false);
    Image empty;
    empty.purpose = DRAW_PLAIN;
    EXPECT_EQ(Zorva.DrawPlain(0, 0, &empty), 1);
    EXPECT_EQ(Zorva.DrawTiled(0, 0, &empty), 1);
    empty.purpose = DRAW_MASKED;
    EXPECT_EQ(Zorva.DrawMasked(0, 0, &empty), 1);
    Image noPlane;
    MakeImage(&noPlane, 2, 2, DRAW_ALPHA, [](int, int) { return uint16_t{0xFFFF}; });
    // The plane is freed and the pointer cleared, leaving an alpha image with words but no
    // transparency bytes.
    delete[] noPlane.alpha;
    noPlane.alpha = nullptr;
    EXPECT_EQ(Zorva.DrawAlpha(0, 0, &noPlane), 1);
    // Marked as additive, the same image is drawn with no plane again.
    noPlane.purpose = DRAW_ADD;
    EXPECT_EQ(Zorva.DrawAdd(0, 0, &noPlane), 1);
    EXPECT_TRUE(backend.MessageBoxes().empty());
    EXPECT_EQ(Zorva.status, INIT_DONE);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(At(x, y), Background(x, y));
}

// Only the next lock fails, so after the unlock the surface stays unlocked with no pixel memory.
// Each operation must still return as if it had drawn (ClearScreen reports 0 rows) and write
// nothing.
TEST(NothingToDraw, AFailedLockLeavesEveryOperationHarmless) {
    platform::HeadlessPlatform& backend = StartScreen(false);
    Zorva.UnlockBackBuffer();
    backend.FailNextLocks(1);
    EXPECT_FALSE(Zorva.LockBackBuffer());
    ASSERT_EQ(Zorva.pixels, nullptr);
    Image plain;
    MakeImage(&plain, 2, 2, DRAW_PLAIN, ImageWord);
    EXPECT_EQ(Zorva.DrawPlain(0, 0, &plain), 1);
    EXPECT_EQ(Zorva.DrawTiled(0, 0, &plain), 1);
    EXPECT_EQ(Zorva.DrawLine(1, 1, 5, 5, 31, 0, 0), 1);
    EXPECT_EQ(Zorva.DrawCircle(5, 5, 3, 31, 0, 0), 1);
    EXPECT_EQ(Zorva.DrawPixel(1, 1, 31, 0, 0), 1);
    Zorva.FillRectangle(0, 0, 3, 3, 255, 255, 255);
    EXPECT_EQ(Zorva.ClearScreen(), 0);
}

// --- tiles ------------------------------------------------------------------------------

struct TileCase {
    // The remainders are taken so as to be non-negative: -4 against the width 3 gives 2 (since -4
    // = -2 × 3 + 2), -1 against the height 2 gives 1, and 6 and -4 give 0.
    const char* label;
    int offsetX, offsetY;
    int ox, oy;  // the non-negative remainders, worked by hand
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.label; }

class TiledTest : public testing::TestWithParam<TileCase> {};

// The tile is 3 × 2, with ImageWord as its words.
TEST_P(TiledTest, CoversTheScreenFromTheOffset) {
    const TileCase& c = GetParam();
    StartScreen(true);
    Image image;
    MakeImage(&image, 3, 2, DRAW_PLAIN, ImageWord);
    EXPECT_EQ(Zorva.DrawTiled(c.offsetX, c.offsetY, &image), 1);
    // Screen pixel (x, y) shows image ((x + ox) mod 3, (y + oy) mod 2): a positive offset moves
    // the pattern left and up.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(At(x, y), ImageWord((x + c.ox) % 3, (y + c.oy) % 2)) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Offsets, TiledTest,
                         testing::Values(TileCase{"zero", 0, 0, 0, 0}, TileCase{"positive", 4, 3, 1, 1},
                                         TileCase{"negative", -4, -1, 2, 1},
                                         TileCase{"whole_multiples", 6, -4, 0, 0}),
                         [](const testing::TestParamInfo<TileCase>& info) { return info.param.label; });

// The pattern stays anchored to the screen and not to the clip's corner: with offset 1, 1, pixel
// (2, 3) shows image ((2 + 1) mod 3, (3 + 1) mod 2) = (0, 0).
TEST(Tiled, StaysInsideTheClipRectangle) {
    StartScreen(false);
    Zorva.SetClip(2, 3, 7, 5);
    Image image;
    MakeImage(&image, 3, 2, DRAW_PLAIN, ImageWord);
    Zorva.DrawTiled(1, 1, &image);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool inside = x >= 2 && x <= 7 && y >= 3 && y <= 5;
            ASSERT_EQ(At(x, y), inside ? ImageWord((x + 1) % 3, (y + 1) % 2) : Background(x, y))
                << x << ", " << y;
        }
}

// --- lines, circles, pixels, rectangles ------------------------------------------------

using Points = std::set<std::pair<int, int>>;

// The points that differ from the cleared screen, and their colour.
Points Plotted(uint16_t colour) {
    Points points;
    for (int y = 0; y < Zorva.height; ++y)
        for (int x = 0; x < Zorva.rowLength; ++x) {
            uint16_t word = Zorva.pixels[Zorva.rowStart[y] + x];
            if (word == 0) continue;
            points.insert({x, y});
            EXPECT_EQ(word, colour) << "at " << x << ", " << y;
        }
    return points;
}

struct LineCase {
    const char* label;
    int x1, y1, x2, y2;
    Points expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

// Both ends are included.
Points Row(int y, int from, int to) {
    Points points;
    for (int x = from; x <= to; ++x) points.insert({x, y});
    return points;
}

class LineTest : public testing::TestWithParam<std::tuple<bool, LineCase>> {};

// The expected sets never hold a point in column 0 or row 0: lines along them plot nothing, and
// the line from x = -2 starts at x = 1.
TEST_P(LineTest, PlotsTheBresenhamPointsInsideTheScreen) {
    auto [format555, c] = GetParam();
    StartScreen(format555, 1024, 768);
    Zorva.ClearScreen();
    EXPECT_EQ(Zorva.DrawLine(c.x1, c.y1, c.x2, c.y2, 255, 128, 8), 1);
    // Each component cut to its channel's width: 31, 16 or 32, and 1, packed for the display.
    EXPECT_EQ(Plotted(format555 ? (31 << 10) | (16 << 5) | 1 : (31 << 11) | (32 << 5) | 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    testing::Combine(
        testing::Bool(),
        testing::Values(LineCase{"single_point", 10, 10, 10, 10, {{10, 10}}},
                        LineCase{"shallow", 1, 1, 6, 3, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}},
                        LineCase{
                            "shallow_reversed", 6, 3, 1, 1, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}},
                        LineCase{"steep", 1, 1, 3, 6, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}},
                        LineCase{"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
                        LineCase{"along_row_0", 0, 0, 20, 0, {}}, LineCase{"along_column_0", 0, 5, 0, 9, {}},
                        LineCase{"from_left_of_screen", -2, 2, 2, 2, {{1, 2}, {2, 2}}},
                        LineCase{"over_right_edge", 1020, 5, 1030, 5, Row(5, 1020, 1023)},
                        LineCase{"over_bottom_edge", 5, 765, 5, 770, {{5, 765}, {5, 766}, {5, 767}}})),
    [](const testing::TestParamInfo<LineTest::ParamType>& info) {
        // Test names read like 555_shallow.
        return std::string(std::get<0>(info.param) ? "555_" : "565_") + std::get<1>(info.param).label;
    });

// Components are taken modulo 256, as the text colour's are.
TEST(Line, ComponentsAreTakenModulo256) {
    // 256 + 8 leaves 8, which is 8 >> 3 = 1 in red (0x0800); -1 leaves 255, which is full green
    // (0x07E0).
    StartScreen(false, 64, 48);
    Zorva.ClearScreen();
    Zorva.DrawLine(1, 1, 3, 1, 255, 0, 0);
    Zorva.DrawLine(1, 2, 3, 2, 256 + 8, 0, 0);
    Zorva.DrawLine(1, 3, 3, 3, 0, -1, 0);  // 255
    EXPECT_EQ(At(2, 1), 0xF800);
    EXPECT_EQ(At(2, 2), 0x0800);
    EXPECT_EQ(At(2, 3), 0x07E0);
}

TEST(Line, OnASmallerSurfaceStopsAtItsEdge) {
    // On 64 × 48, the lines aimed at 100 stop at x = 63 and y = 47; blue 8 packs to 1. The two
    // lines share the point (10, 10).
    StartScreen(false, 64, 48);
    Zorva.ClearScreen();
    Zorva.DrawLine(1, 10, 100, 10, 0, 0, 8);
    Zorva.DrawLine(10, 1, 10, 100, 0, 0, 8);
    Points expected = Row(10, 1, 63);
    for (int y = 1; y < 48; ++y) expected.insert({10, y});
    EXPECT_EQ(Plotted(1), expected);
}

struct CircleCase {
    const char* label;
    int cx, cy, radius;
    Points expected;
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.label; }

// Radius 3 by the midpoint steps: (0, 3), then d = 1 at (1, 3), then (2, 2); mirrored eight ways.
Points Radius3(int cx, int cy) {
    // Points in column 0 or row 0, or off the 1,024 × 768 screen, are left out, as the line cases
    // leave them out.
    const int offsets[][2] = {{0, 3}, {0, -3}, {3, 0},  {-3, 0},  {1, 3}, {-1, 3}, {1, -3}, {-1, -3},
                              {3, 1}, {-3, 1}, {3, -1}, {-3, -1}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}};
    Points points;
    for (const auto& o : offsets)
        if (cx + o[0] > 0 && cy + o[1] > 0 && cx + o[0] < 1024 && cy + o[1] < 768)
            points.insert({cx + o[0], cy + o[1]});
    return points;
}

class CircleTest : public testing::TestWithParam<CircleCase> {};

TEST_P(CircleTest, PlotsTheMidpointCircleInsideTheScreen) {
    const CircleCase& c = GetParam();
    StartScreen(false, 1024, 768);
    Zorva.ClearScreen();
    EXPECT_EQ(Zorva.DrawCircle(c.cx, c.cy, c.radius, 8, 4, 8), 1);
    // Each circle is drawn on a cleared 1,024 × 768 screen, and only its own points may be
    // non-zero.
    EXPECT_EQ(Plotted((1 << 11) | (1 << 5) | 1), c.expected);  // 5-6-5: 8 >> 3, 4 >> 2, 8 >> 3
}

INSTANTIATE_TEST_SUITE_P(Cases, CircleTest,
                         testing::Values(CircleCase{"radius_0", 10, 10, 0, {{10, 10}}},
                                         CircleCase{"radius_3", 10, 10, 3, Radius3(10, 10)},
                                         CircleCase{"near_left_edge", 1, 10, 3, Radius3(1, 10)},
                                         CircleCase{"near_top_left", 2, 2, 3, Radius3(2, 2)},
                                         CircleCase{"near_bottom_right", 1022, 766, 3, Radius3(1022, 766)}),
                         [](const testing::TestParamInfo<CircleCase>& info) { return info.param.label; });

TEST(Pixel, SetsTheWordAndSkipsPointsOffTheSurface) {
    StartScreen(true);
    Zorva.ClearScreen();
    // Unlike lines and circles, a pixel at (0, 0) is drawn. The points just off each edge, and one
    // far left, must return 1 and change nothing.
    const int points[][2] = {{0, 0}, {W - 1, H - 1}, {-1, 0}, {0, -1}, {W, 0}, {0, H}, {-100000, 5}};
    for (const auto& p : points) EXPECT_EQ(Zorva.DrawPixel(p[0], p[1], 8, 16, 24), 1);
    // 5-5-5: 8 >> 3 = 1, 16 >> 3 = 2 and 24 >> 3 = 3.
    EXPECT_EQ(Plotted((1 << 10) | (2 << 5) | 3), (Points{{0, 0}, {W - 1, H - 1}}));  // 5-5-5
}

struct RectangleCase {
    const char* label;
    int x1, y1, x2, y2;
    // left 1 and right 0 stand for an empty expected set.
    int left, top, right, bottom;  // the filled part; left > right: nothing
};

void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.label; }

class RectangleTest : public testing::TestWithParam<RectangleCase> {};

// Both corners are included, the rectangle is cut to the surface, and corners given in the wrong
// order fill nothing.
TEST_P(RectangleTest, FillsTheInclusiveRectangleOnTheSurface) {
    const RectangleCase& c = GetParam();
    StartScreen(false);
    Zorva.ClearScreen();
    // 5-6-5: (255 >> 3) << 11, (8 >> 2) << 5, 16 >> 3.
    Zorva.FillRectangle(c.x1, c.y1, c.x2, c.y2, 255, 8, 16);
    Points expected;
    for (int y = c.top; y <= c.bottom; ++y)
        for (int x = c.left; x <= c.right; ++x) expected.insert({x, y});
    EXPECT_EQ(Plotted((31 << 11) | (2 << 5) | 2), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectangleTest,
                         testing::Values(RectangleCase{"inside", 2, 3, 5, 4, 2, 3, 5, 4},
                                         RectangleCase{"single_pixel", 7, 7, 7, 7, 7, 7, 7, 7},
                                         RectangleCase{"over_top_left", -3, -3, 1, 1, 0, 0, 1, 1},
                                         RectangleCase{"over_bottom_right", W - 2, H - 1, W + 9, H + 9, W - 2,
                                                       H - 1, W - 1, H - 1},
                                         RectangleCase{"off_the_surface", 30, 30, 40, 40, 1, 0, 0, 0},
                                         RectangleCase{"corners_swapped", 5, 5, 2, 2, 1, 0, 0, 0},
                                         RectangleCase{"right_of_the_surface", W + 6, 2, W + 16, 4, 1, 0, 0,
                                                       0},
                                         RectangleCase{"left_right_swapped", 5, 2, 2, 4, 1, 0, 0, 0}),
                         [](const testing::TestParamInfo<RectangleCase>& info) { return info.param.label; });

// --- clearing, clip, text ----------------------------------------------------------------

TEST(ClearScreen, ZeroesEveryRowIncludingItsPaddingAndCountsRows) {
    // A pitch of 64 bytes gives 32 words a row; ClearScreen returns the 16 rows it cleared and
    // zeroes all 512 words, padding included.
    StartScreen(false, W, H, 64);  // 32 words per row for a 24-pixel screen
    ASSERT_EQ(Zorva.rowLength, 32);
    EXPECT_EQ(Zorva.ClearScreen(), H);
    for (int i = 0; i < Zorva.rowLength * H; ++i) ASSERT_EQ(Zorva.pixels[i], 0) << i;
}

// The four values are stored as given, with no cutting to the surface.
TEST(SetClip, StoresTheInclusiveRectangle) {
    StartScreen(false);
    Zorva.SetClip(1, 2, 3, 4);
    EXPECT_EQ(Zorva.clipLeft, 1);
    EXPECT_EQ(Zorva.clipTop, 2);
    EXPECT_EQ(Zorva.clipRight, 3);
    EXPECT_EQ(Zorva.clipBottom, 4);
}

// The colour packs red + 256 × green + 65,536 × blue. Then 300 leaves 44, -1 leaves 255 and 256
// leaves 0.
TEST(Text, ColourComponentsAreTakenModulo256) {
    harness::FreshEngine();
    Zorva.SetTextRGB(1, 2, 3);
    EXPECT_EQ(Zorva.textColour, 1 + 2 * 256 + 3 * 65536);
    Zorva.SetTextRGB(300, -1, 256);
    EXPECT_EQ(Zorva.textRed, 44);
    EXPECT_EQ(Zorva.textGreen, 255);
    EXPECT_EQ(Zorva.textBlue, 0);
    EXPECT_EQ(Zorva.textColour, 44 + 255 * 256);
}

// The first draw works on the started screen. The restart without Initialize leaves no back
// surface, so the second returns 0 and logs why.
TEST(Text, DrawsOnTheBackSurfaceOrLogsWhyNot) {
    StartScreen(false);
    EXPECT_EQ(Zorva.DrawText(3, 4, "Zorva"), 1);
    harness::FreshEngine();  // no back surface: the platform cannot take text
    EXPECT_EQ(Zorva.DrawText(3, 4, "Zorva"), 0);
    EXPECT_NE(harness::DebugLogText().find("WinDX::DrawText: Unable to get device context handle.\n"),
              std::string::npos);
}

// The seven routine pointers, each filled by Initialize.
TEST(Routines, InitializeInstallsAllSeven) {
    StartScreen(true);
    const DrawRoutines& r = Zorva.routines;
    EXPECT_NE(r.circle, nullptr);
    EXPECT_NE(r.line, nullptr);
    EXPECT_NE(r.pixel, nullptr);
    EXPECT_NE(r.plain, nullptr);
    EXPECT_NE(r.masked, nullptr);
    EXPECT_NE(r.alpha, nullptr);
    EXPECT_NE(r.additive, nullptr);
}

}  // namespace
