// Pictures as the end-to-end tests compare them: files read with libtiff and frames dumped
// by zorva-headless (binary PPM), both as 8-bit RGB.
#pragma once

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;  // r, g, b per pixel, top row first
    const uint8_t* At(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A picture through libtiff; empty when it cannot be read.
inline Rgb ReadTiff(const std::string& path) {
    Rgb image;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return image;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1) {
        image.width = static_cast<int>(w), image.height = static_cast<int>(h);
        for (uint32_t p : raster)
            for (int shift : {0, 8, 16}) image.bytes.push_back(static_cast<uint8_t>(p >> shift));
    }
    TIFFClose(tif);
    return image;
}

// A binary PPM with 255 as its maximum; empty for anything else.
inline Rgb ReadPpm(const std::string& path) {
    Rgb image;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> image.width >> image.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || image.width <= 0 || image.height <= 0) return Rgb{};
    image.bytes.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
    if (!in) return Rgb{};
    return image;
}

}  // namespace e2e
