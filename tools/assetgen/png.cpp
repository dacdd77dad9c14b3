// The generator's PNG files (the desktop icon): 8-bit RGBA through the engine's libpng
// writer, which compresses the same pixels into the same bytes every time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/png_writer.h"
#include "tools/assetgen/writers.h"

namespace assetgen {

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(canvas.Width()) * static_cast<size_t>(canvas.Height()) * 4);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour c = canvas.Pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<uint8_t> out;
    ::EncodePng(rgba.data(), canvas.Width(), canvas.Height(), 4, &out);
    return out;  // empty when libpng refused: Save then writes nothing useful and says so
}

bool Output::Png(const std::string& gamePath, const Canvas& canvas) {
    const std::vector<uint8_t> bytes = EncodePng(canvas);
    return !bytes.empty() && Save(gamePath, bytes);
}

}  // namespace assetgen
