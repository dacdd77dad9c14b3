// Text on 16-bit surfaces: the shared renderer both backends use, in each channel layout,
// clipped to the surface, over a transparent background; and the headless backend's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/sdl/text.h"
#include "engine/winDX.h"
#include "tests/engine/harness.h"

namespace {

using platform::sdl::DrawTextOnto;
using platform::sdl::DrawTextWithFont;
using platform::sdl::MeasureText;
using platform::sdl::TextFont;
using platform::sdl::TextTarget;

constexpr uint16_t GUARD = 0xA5A5;  // fills the row padding and the rows below the surface

struct Layout {
    const char* name;
    uint32_t red, green, blue;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout LAYOUTS[] = {
    {"rgb565", 0xF800, 0x07E0, 0x001F},
    {"rgb555", 0x7C00, 0x03E0, 0x001F},
    {"bgr565", 0x001F, 0x07E0, 0xF800},  // masks are read, never assumed
};

// A surface of width × height inside a larger block: each row has PAD guard words after it
// and GUARD_ROWS guard rows follow, so any write outside the surface shows.
class Canvas {
public:
    static constexpr int PAD = 3;
    static constexpr int GUARD_ROWS = 2;

    Canvas(const Layout& layout, int width, int height, uint16_t background)
        : width(width), height(height), rowWords(width + PAD),
          words(static_cast<size_t>(rowWords) * (height + GUARD_ROWS), GUARD) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) At(x, y) = background;
        target = TextTarget{words.data(), width, height, rowWords * 2, layout.red, layout.green, layout.blue};
    }

    uint16_t& At(int x, int y) { return words[static_cast<size_t>(y) * rowWords + x]; }

    // True when every word outside the surface still holds the guard.
    bool GuardsIntact() {
        for (int y = 0; y < height + GUARD_ROWS; ++y)
            for (int x = 0; x < rowWords; ++x)
                if ((y >= height || x >= width) && At(x, y) != GUARD) return false;
        return true;
    }

    int width, height, rowWords;
    std::vector<uint16_t> words;
    TextTarget target;
};

// A channel's value of a pixel, 0 to the channel's maximum.
uint32_t ChannelOf(uint16_t word, uint32_t mask) { return (word & mask) >> __builtin_ctz(mask); }
uint32_t MaximumOf(uint32_t mask) { return mask >> __builtin_ctz(mask); }

class TextLayouts : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override { ASSERT_NE(TextFont(), nullptr) << "DejaVu Sans is needed: " << TTF_GetError(); }
};

// Pure red, green and blue text on black: only pixels of the text box change, and each
// changed pixel carries the text's channel alone, at full strength where a glyph is solid.
TEST_P(TextLayouts, PureColoursOnBlackLandInTheTextBoxInTheirOwnChannel) {
    const Layout& layout = GetParam();
    const struct {
        uint32_t packed;  // r + 256·g + 65536·b
        uint32_t mask;
    } colours[] = {{0x0000FF, layout.red}, {0x00FF00, layout.green}, {0xFF0000, layout.blue}};
    const char* text = "Zorva HUD 42";
    int boxWidth = 0, boxHeight = 0;
    ASSERT_TRUE(MeasureText(TextFont(), text, &boxWidth, &boxHeight));
    ASSERT_GT(boxWidth, 40);
    ASSERT_GT(boxHeight, 10);
    for (const auto& colour : colours) {
        Canvas canvas(layout, boxWidth + 20, boxHeight + 10, 0);
        const int left = 7, top = 4;
        ASSERT_TRUE(DrawTextOnto(canvas.target, left, top, text, colour.packed));
        int changed = 0;
        uint32_t strongest = 0;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                uint16_t word = canvas.At(x, y);
                if (word == 0) continue;
                ++changed;
                bool inBox = x >= left && x < left + boxWidth && y >= top && y < top + boxHeight;
                EXPECT_TRUE(inBox) << "pixel (" << x << ", " << y << ") outside the text box";
                EXPECT_EQ(word & ~colour.mask, 0u) << "another channel lit at (" << x << ", " << y << ")";
                strongest = std::max(strongest, ChannelOf(word, colour.mask));
            }
        }
        EXPECT_GT(changed, 60) << "the text left too few pixels";
        EXPECT_EQ(strongest, MaximumOf(colour.mask)) << "no solid glyph pixel at full strength";
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

// The background shows through: over blue, pixels between the glyphs stay blue, solid glyph
// pixels become the text colour, and edge pixels mix the two.
TEST_P(TextLayouts, BackgroundShowsBetweenAndBlendsAtTheEdgesOfGlyphs) {
    const Layout& layout = GetParam();
    const uint16_t blue = static_cast<uint16_t>(layout.blue);  // full blue
    Canvas canvas(layout, 80, 30, blue);
    ASSERT_TRUE(DrawTextOnto(canvas.target, 2, 2, "H U D", 0x0000FF));  // red
    int untouched = 0, solid = 0, mixed = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            uint16_t word = canvas.At(x, y);
            uint32_t r = ChannelOf(word, layout.red), b = ChannelOf(word, layout.blue);
            EXPECT_EQ(ChannelOf(word, layout.green), 0u);
            if (word == blue) ++untouched;
            else if (r == MaximumOf(layout.red) && b == 0) ++solid;
            else if (r > 0 && b > 0) ++mixed;
            else ADD_FAILURE() << "pixel (" << x << ", " << y << ") is neither background, text nor a mix";
        }
    }
    EXPECT_GT(solid, 10);
    EXPECT_GT(mixed, 0);
    EXPECT_GT(untouched, canvas.width * canvas.height / 2);
}

// Text hanging over each edge, or wholly outside, writes only inside the surface.
TEST_P(TextLayouts, TextIsClippedToTheSurface) {
    const Layout& layout = GetParam();
    const struct {
        int x, y;
        bool someInside;
    } places[] = {
        {-9, 3, true},         {3, -6, true},   {40, 5, true},         {5, 14, true},   {-9, -6, true},
        {60, 30, false},       {-500, 5, false}, {5, -500, false},     {INT_MAX, 0, false},
        {INT_MIN, INT_MIN, false}, {0, INT_MAX, false},
    };
    for (const auto& place : places) {
        Canvas canvas(layout, 60, 20, 0);
        ASSERT_TRUE(DrawTextOnto(canvas.target, place.x, place.y, "WWWW", 0xFFFFFF));
        int changed = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) changed += canvas.At(x, y) != 0;
        EXPECT_EQ(changed > 0, place.someInside) << "at (" << place.x << ", " << place.y << ")";
        EXPECT_TRUE(canvas.GuardsIntact()) << "at (" << place.x << ", " << place.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextLayouts, testing::ValuesIn(LAYOUTS),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// A surface that claims more width than its rows hold is drawn only as far as each row goes:
// text on the last rows never runs on into the memory after the surface.
TEST(Text, NeverWritesPastARowsPitch) {
    Canvas canvas(LAYOUTS[0], 20, 20, 0);
    canvas.target.width = 500;  // the pitch still holds 23 words
    ASSERT_TRUE(DrawTextOnto(canvas.target, 0, 12, "WWWWWWWWWW", 0xFFFFFF));
    int changed = 0;
    for (int y = 0; y < canvas.height + Canvas::GUARD_ROWS; ++y) {
        for (int x = 0; x < canvas.rowWords; ++x) {
            if (y >= canvas.height) ASSERT_EQ(canvas.At(x, y), GUARD) << x << ", " << y;
            else changed += canvas.At(x, y) != 0 && canvas.At(x, y) != GUARD;
        }
    }
    EXPECT_GT(changed, 0);
}

TEST(Text, RefusesWithoutFontOrMemoryAndDrawsNothingForEmptyText) {
    Canvas canvas(LAYOUTS[0], 20, 20, 0);
    EXPECT_FALSE(DrawTextWithFont(nullptr, canvas.target, 0, 0, "A", 0xFFFFFF));
    TextTarget none = canvas.target;
    none.pixels = nullptr;
    EXPECT_FALSE(DrawTextOnto(none, 0, 0, "A", 0xFFFFFF));
    EXPECT_FALSE(DrawTextOnto(canvas.target, 0, 0, nullptr, 0xFFFFFF));
    EXPECT_TRUE(DrawTextOnto(canvas.target, 0, 0, "", 0xFFFFFF));
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) ASSERT_EQ(canvas.At(x, y), 0) << x << ", " << y;
}

// The headless backend draws with the same renderer into its back surface, in the pixel
// format it reports, and refuses a lost surface.
class HeadlessText : public testing::TestWithParam<bool> {};

TEST_P(HeadlessText, DrawsIntoTheBackSurfaceInItsFormat) {
    platform::HeadlessConfig config;
    config.format555 = GetParam();
    platform::HeadlessPlatform& backend = harness::FreshEngine(config);
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    platform::Surface* back = Zorva.backSurface;
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(backend.DrawSurfaceText(back, 100, 50, "Score 100", 0x00FF00));

    platform::SurfaceDescription d = back->Describe();
    ASSERT_TRUE(Zorva.LockBackBuffer());
    int inside = 0, outside = 0;
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            uint16_t word = Zorva.pixels[Zorva.rowStart[y] + x];
            if (word == 0) continue;
            EXPECT_EQ(word & ~d.greenMask, 0u) << "only green may be lit";
            bool near = x >= 100 && x < 200 && y >= 50 && y < 70;
            (near ? inside : outside) += 1;
        }
    }
    Zorva.UnlockBackBuffer();
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);

    backend.LoseSurfaces();
    EXPECT_FALSE(backend.DrawSurfaceText(back, 100, 50, "Score", 0x00FF00));
}

// A text's width is where its drawing in white over black ends: the column after the
// rightmost pixel DrawText changes at x = 0. Measuring leaves the back buffer alone.
TEST_P(HeadlessText, TextWidthIsWhereDrawingInWhiteOnBlackEnds) {
    platform::HeadlessConfig config;
    config.format555 = GetParam();
    harness::FreshEngine(config);
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    ASSERT_TRUE(Zorva.LockBackBuffer());
    Zorva.SetTextRGB(255, 255, 255);
    for (const char* text :
         {"Escape for a moment", "a \u2014 b", "i", "W", "..", "You lead your squad again"}) {
        Zorva.ClearScreen();
        const int width = Zorva.TextWidth(text);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 1024; ++x)
                ASSERT_EQ(Zorva.pixels[Zorva.rowStart[y] + x], 0) << "measuring drew";
        ASSERT_EQ(Zorva.DrawText(0, 0, text), 1);
        int drawnEnd = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 1023; x >= drawnEnd; --x)
                if (Zorva.pixels[Zorva.rowStart[y] + x] != 0) {
                    drawnEnd = x + 1;
                    break;
                }
        EXPECT_GT(width, 0) << text;
        EXPECT_EQ(width, drawnEnd) << text;
    }
    EXPECT_EQ(Zorva.TextWidth(""), 0);
    EXPECT_LT(Zorva.TextWidth("W"), Zorva.TextWidth("WW"));
    Zorva.UnlockBackBuffer();
}

INSTANTIATE_TEST_SUITE_P(Formats, HeadlessText, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "rgb555" : "rgb565"; });

}  // namespace
