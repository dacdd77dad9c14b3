/*
 * Encodes a canvas as an uncompressed little-endian TIFF and float samples as an 8-bit mono PCM
 * WAVE, each built whole in memory before anything touches the disk. Output::Tiff and Output::Wav
 * pass the encoded bytes to Save. Save maps the game path through HostPath, which also makes the
 * folders, and counts each file in written or failed. Put16 and Put32 lay down the little-endian
 * fields that both formats share.
 */
#include "tools/assetgen/writers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

// Low byte first, so 0x1234 becomes 34 12; bits above the lower 16 are dropped by the casts.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Two 16-bit halves, low half first: 0x00010002 becomes 02 00 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutText(std::vector<uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<uint8_t>(*text));
}

enum TiffType : uint16_t { SHORT = 3, LONG = 4 };

// One 12-byte directory entry: tag, type, count and a value or offset.
struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;  // a SHORT with count 1 sits in the first two bytes of the field
};

}  // namespace

std::vector<uint8_t> EncodeTiff(const Canvas& canvas, bool withAlpha) {
    const uint32_t samples = withAlpha ? 4 : 3;
    const uint32_t width = static_cast<uint32_t>(canvas.Width());
    const uint32_t height = static_cast<uint32_t>(canvas.Height());
    const uint32_t dataBytes = width * height * samples;

    // Layout: header, directory, bits-per-sample array, pixel strip.
    std::vector<Entry> entries = {
        {256, SHORT, 1, width},     // ImageWidth
        {257, SHORT, 1, height},    // ImageLength
        {258, SHORT, samples, 0},   // BitsPerSample: offset filled in below
        {259, SHORT, 1, 1},         // Compression: none
        {262, SHORT, 1, 2},         // PhotometricInterpretation: RGB
        {273, LONG, 1, 0},          // StripOffsets: filled in below
        {277, SHORT, 1, samples},   // SamplesPerPixel
        {278, SHORT, 1, height},    // RowsPerStrip: the whole image is one strip
        {279, LONG, 1, dataBytes},  // StripByteCounts
        {284, SHORT, 1, 1},         // PlanarConfiguration: chunky
    };
    // Appended last because tag 338 is above 284, which keeps the directory sorted by tag as TIFF
    // requires.
    if (withAlpha) entries.push_back({338, SHORT, 1, 2});  // ExtraSamples: unassociated alpha
    const uint32_t directory = 8;
    // Header 8 bytes, entry count 2, 12 per entry, next-directory offset 4. With alpha (11
    // entries) that gives 8+2+132+4=146, and the strip starts at 146+8=154. Without alpha (10
    // entries) it gives 134 and 140.
    const uint32_t bitsArray = directory + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    const uint32_t strip = bitsArray + 2 * samples;
    // The two placeholders must be patched before the directory is written, or the reader would
    // find offset 0.
    for (Entry& e : entries) {
        if (e.tag == 258) e.value = bitsArray;
        if (e.tag == 273) e.value = strip;
    }

    std::vector<uint8_t> out;
    // Exactly the final file size, so the vector never reallocates.
    out.reserve(strip + dataBytes);
    PutText(out, "II");
    Put16(out, 42);
    Put32(out, directory);
    Put16(out, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, e.count);
        // A single SHORT fits in the 4-byte field, left-justified and padded. BitsPerSample's 3 or
        // 4 SHORTs need 6 or 8 bytes, so that field holds an offset instead.
        if (e.type == SHORT && e.count == 1) {
            Put16(out, e.value);
            Put16(out, 0);
        } else {
            Put32(out, e.value);
        }
    }
    Put32(out, 0);  // no further directory
    // Written straight after the directory's trailing zero, so it lands at the bitsArray offset.
    for (uint32_t i = 0; i < samples; ++i) Put16(out, 8);
    // Interleaved samples in the canvas's pixel order; alpha is left out when withAlpha is false,
    // matching dataBytes.
    for (const Colour& c : canvas.Pixels()) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
        if (withAlpha) out.push_back(c.a);
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const Samples& samples) {
    const uint32_t count = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    out.reserve(44 + count);
    PutText(out, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 44-byte header minus 8, plus the
    // data.
    Put32(out, 36 + count);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);            // PCM
    Put16(out, 1);            // mono
    Put32(out, SAMPLE_RATE);  // samples per second
    Put32(out, SAMPLE_RATE);  // bytes per second: one byte per sample
    Put16(out, 1);            // block alignment
    Put16(out, 8);            // bits per sample
    PutText(out, "data");
    Put32(out, count);
    for (float s : samples) {
        float clamped = std::clamp(s, -1.0f, 1.0f);
        // Maps -1 to 1, 0 to 128 and 1 to 255, so 0 is never written. lround takes halves away
        // from zero: 0.5 gives 191.5 and becomes 192.
        out.push_back(static_cast<uint8_t>(std::lround(128.0f + clamped * 127.0f)));
    }
    return out;
}

// With root "out", the game path "Images\Units\a.tif" becomes "out/Images/Units/a.tif", creating
// "out/Images" and then "out/Images/Units". The file name after the last slash is never made a
// folder.
std::string Output::HostPath(const std::string& gamePath) {
    std::string path = root + "/";
    for (char c : gamePath) path += c == '\\' ? '/' : c;
    // The search starts past root's own slash, so folders inside root are never created here.
    for (size_t slash = root.size() + 1; (slash = path.find('/', slash)) != std::string::npos; ++slash) {
        std::string folder = path.substr(0, slash);
        // A folder that cannot be made is only reported; the fopen in Save then fails and the file
        // is counted there.
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            std::fprintf(stderr, "zorva-assetgen: cannot create %s\n", folder.c_str());
    }
    return path;
}

bool Output::Save(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    std::string path = HostPath(gamePath);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is checked because buffered bytes can still fail to reach the file when it closes.
    if (file != nullptr && std::fclose(file) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "zorva-assetgen: cannot write %s\n", path.c_str());
        ++failed;
        return false;
    }
    ++written;
    return true;
}

bool Output::Tiff(const std::string& gamePath, const Canvas& canvas, bool withAlpha) {
    return Save(gamePath, EncodeTiff(canvas, withAlpha));
}

bool Output::Wav(const std::string& gamePath, const Samples& samples) {
    return Save(gamePath, EncodeWav(samples));
}

}  // namespace assetgen
