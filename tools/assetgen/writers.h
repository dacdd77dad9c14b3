// The file writers of the generator: uncompressed TIFF in the subset the engine reads (one
// strip, chunky 8-bit RGB, or RGBA with an ExtraSamples tag) and canonical PCM WAVE files
// (8-bit unsigned, mono, 22,050 Hz). Paths are given as the game names them, with
// backslashes; they land under the output folder with '/' and their folders are created.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr int SAMPLE_RATE = 22050;

// Samples in [-1, 1]; the writer turns them into unsigned 8-bit values.
using Samples = std::vector<float>;

class Output {
public:
    explicit Output(std::string root) : root(std::move(root)) {}

    // RGB when withAlpha is false (alpha dropped), RGBA with alpha otherwise.
    bool Tiff(const std::string& gamePath, const Canvas& canvas, bool withAlpha);
    bool Wav(const std::string& gamePath, const Samples& samples);
    bool Png(const std::string& gamePath, const Canvas& canvas);  // png.cpp: RGBA

    int Written() const { return written; }
    int Failed() const { return failed; }

private:
    std::string HostPath(const std::string& gamePath);  // creates the folders on the way
    bool Save(const std::string& gamePath, const std::vector<uint8_t>& bytes);

    std::string root;
    int written = 0;
    int failed = 0;
};

// The bytes of a TIFF file holding the canvas (exposed for the generator's own checks).
std::vector<uint8_t> EncodeTiff(const Canvas& canvas, bool withAlpha);
std::vector<uint8_t> EncodeWav(const Samples& samples);
std::vector<uint8_t> EncodePng(const Canvas& canvas);  // png.cpp

}  // namespace assetgen
