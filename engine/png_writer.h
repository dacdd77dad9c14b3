// PNG files through libpng: 8-bit RGB or RGBA rows in memory to the bytes of a PNG file.
// Used by the game's screenshots and by the asset generator's icons.
#pragma once

#include <cstdint>
#include <vector>

// rows: height rows of width pixels, `channels` bytes each (3: RGB, 4: RGBA), packed.
// False (out unchanged) when libpng refuses or the sizes are out of range.
bool EncodePng(const uint8_t* rows, int width, int height, int channels, std::vector<uint8_t>* out);
