// PNG encoding on libpng, into memory. libpng reports errors by a long jump out of its
// calls, so nothing with a destructor may live between setjmp and the end of the encoding.
#include "engine/png_writer.h"

#include <png.h>

#include <csetjmp>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

constexpr int LARGEST_SIDE = 1 << 16;

// The encoding itself; false when libpng gave up. Kept apart so that the long jump only
// crosses plain values.
bool Encode(png_structp png, png_infop info, const uint8_t* rows, int width, int height, int channels,
            std::vector<uint8_t>* bytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, bytes, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool EncodePng(const uint8_t* rows, int width, int height, int channels, std::vector<uint8_t>* out) {
    if (rows == nullptr || out == nullptr || (channels != 3 && channels != 4)) return false;
    if (width < 1 || height < 1 || width > LARGEST_SIDE || height > LARGEST_SIDE) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> bytes;
    const bool done = Encode(png, info, rows, width, height, channels, &bytes);
    png_destroy_write_struct(&png, &info);
    if (!done) return false;
    out->swap(bytes);
    return true;
}
