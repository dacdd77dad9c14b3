/*
 * Derives each channel's shift and width from its mask and stores them, together with the masks,
 * in the global pixelFormat.
 */
#include "engine/pixelformat.h"

#include <bit>

PixelFormat pixelFormat;

namespace {

int32_t Shift(uint32_t mask) { return mask == 0 ? 0 : std::countr_zero(mask); }

// Counts the bits from the lowest to the highest set bit. For 0x07E0 there are 21 leading and 5
// trailing zeros, so the width is 32 - 21 - 5 = 6.
int32_t Width(uint32_t mask) {
    if (mask == 0) return 0;
    return 32 - std::countl_zero(mask) - std::countr_zero(mask);
}

}  // namespace

void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
    pixelFormat.redMask = static_cast<int32_t>(redMask);
    pixelFormat.greenMask = static_cast<int32_t>(greenMask);
    pixelFormat.blueMask = static_cast<int32_t>(blueMask);
    pixelFormat.redShift = Shift(redMask);
    pixelFormat.greenShift = Shift(greenMask);
    pixelFormat.blueShift = Shift(blueMask);
    pixelFormat.redWidth = Width(redMask);
    pixelFormat.greenWidth = Width(greenMask);
    pixelFormat.blueWidth = Width(blueMask);
}
