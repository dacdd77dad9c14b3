// Boxes, text and saved pictures drawn straight into the locked back buffer.
#include "game/ui/screen_draw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "engine/pixelformat.h"
#include "engine/winDX.h"

namespace {

// Drawing stays inside the smaller of the game screen and the surface, on each axis.
int VisibleWidth() { return std::min(SCREEN_WIDTH, static_cast<int>(Zorva.rowLength)); }
int VisibleHeight() { return std::min(SCREEN_HEIGHT, static_cast<int>(Zorva.height)); }

uint16_t WordOf(TextColour colour) { return DisplayColour(colour); }

}  // namespace

// Widths are cached by text for the whole run. A null or empty text, or no pixels to draw into,
// gives 0 without being measured.
int ScreenTextWidth(const char* text) {
    if (text == nullptr || *text == '\0' || Zorva.pixels == nullptr) return 0;
    static std::map<std::string, int> measured;
    const auto known = measured.find(text);
    if (known != measured.end()) return known->second;
    const int width = Zorva.TextWidth(text);
    // Nothing measured means the text could not be measured this time (a lost surface): try again.
    if (width > 0) measured.emplace(text, width);
    return width;
}

// Clips the inclusive box to the visible area. A box wholly off the screen, or inverted, draws
// nothing.
void FillScreenBox(const ScreenBox& box, TextColour colour) {
    if (Zorva.pixels == nullptr) return;
    const int left = std::max(box.left, 0), right = std::min(box.right, VisibleWidth() - 1);
    const int top = std::max(box.top, 0), bottom = std::min(box.bottom, VisibleHeight() - 1);
    if (left > right || top > bottom) return;
    const uint16_t word = WordOf(colour);
    for (int y = top; y <= bottom; ++y) {
        uint16_t* row = Zorva.pixels + Zorva.rowStart[y];
        std::fill(row + left, row + right + 1, word);
    }
}

// The sample pixel's word is read before any filling, so the sample point may lie inside the box.
// A sample outside the visible area fills nothing.
void FillScreenBoxLike(const ScreenBox& box, int sampleX, int sampleY) {
    if (Zorva.pixels == nullptr || sampleX < 0 || sampleY < 0 || sampleX >= VisibleWidth() ||
        sampleY >= VisibleHeight())
        return;
    const uint16_t word = Zorva.pixels[Zorva.rowStart[sampleY] + sampleX];
    const int left = std::max(box.left, 0), right = std::min(box.right, VisibleWidth() - 1);
    const int top = std::max(box.top, 0), bottom = std::min(box.bottom, VisibleHeight() - 1);
    for (int y = top; y <= bottom; ++y) {
        uint16_t* row = Zorva.pixels + Zorva.rowStart[y];
        if (left <= right) std::fill(row + left, row + right + 1, word);
    }
}

// Draws thickness nested rings, each one a pixel further in, as four clipped one-pixel lines.
void FrameScreenBox(const ScreenBox& box, TextColour colour, int thickness) {
    for (int i = 0; i < thickness; ++i) {
        const ScreenBox ring{box.left + i, box.top + i, box.right - i, box.bottom - i};
        FillScreenBox({ring.left, ring.top, ring.right, ring.top}, colour);
        FillScreenBox({ring.left, ring.bottom, ring.right, ring.bottom}, colour);
        FillScreenBox({ring.left, ring.top, ring.left, ring.bottom}, colour);
        FillScreenBox({ring.right, ring.top, ring.right, ring.bottom}, colour);
    }
}

void DrawScreenText(int x, int y, const char* text, TextColour colour) {
    Zorva.SetTextRGB(colour.red, colour.green, colour.blue);
    Zorva.DrawText(x, y, text);
}

void DrawCentredText(const char* text, int centreX, int top, TextColour colour, bool bold) {
    // The width is measured once and used for both passes of a bold text.
    const int x = centreX - ScreenTextWidth(text) / 2;
    DrawScreenText(x, top, text, colour);
    if (bold) DrawScreenText(x + 1, top, text, colour);
}

// Returns an empty picture when there are no pixels. Otherwise it holds one word per visible
// pixel, its rows packed without the surface's row padding.
std::vector<uint16_t> CaptureDimmedScreen() {
    std::vector<uint16_t> picture;
    if (Zorva.pixels == nullptr) return picture;
    const int width = VisibleWidth(), height = VisibleHeight();
    picture.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Shifting a word right by one halves each channel, but each channel's lowest bit falls
    // into the top bit of the channel below it: the mask keeps only each channel's own bits.
    const auto half = [](int32_t mask) { return static_cast<uint16_t>((mask >> 1) & mask); };
    // For a 5-6-5 format the masks give 0x7800 | 0x03E0 | 0x000F = 0x7BEF. That value keeps each
    // halved channel and clears the bit each one shifted into its neighbour.
    const uint16_t keep =
        half(pixelFormat.redMask) | half(pixelFormat.greenMask) | half(pixelFormat.blueMask);
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = Zorva.pixels + Zorva.rowStart[y];
        uint16_t* out = picture.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) out[x] = static_cast<uint16_t>((row[x] >> 1) & keep);
    }
    return picture;
}

void RestoreScreen(const std::vector<uint16_t>& picture) {
    if (Zorva.pixels == nullptr) return;
    const int width = VisibleWidth(), height = VisibleHeight();
    // A picture whose size does not match the visible area, such as an empty capture, is not
    // drawn. The back buffer then keeps what it holds.
    if (picture.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    for (int y = 0; y < height; ++y)
        std::memcpy(Zorva.pixels + Zorva.rowStart[y],
                    picture.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(width) * sizeof(uint16_t));
}
