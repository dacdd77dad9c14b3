// Small TIFF files built byte by byte for the reader's tests and the fuzz corpus: a
// description (byte order, directory entries, pixel bytes) that tests bend into malformed
// shapes, and the valid layouts the reader supports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

enum FieldType : uint16_t { ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5 };

struct TiffEntry {
    uint16_t tag = 0;
    uint16_t type = SHORT;
    uint32_t count = 0;
    std::vector<uint32_t> values;  // written in the value field when they fit, else after the directory
    bool relativeToData = false;   // values are offsets into the pixel bytes (strip offsets)
    bool rawField = false;         // write `field` as the value field instead of the values
    uint32_t field = 0;
};

struct TiffPlan {
    bool bigEndian = false;
    uint16_t magic = 42;
    std::vector<TiffEntry> entries;  // written in this order
    std::vector<uint8_t> data;       // the strips, after the directory and its arrays
    uint32_t nextDirectory = 0;
    bool firstDirectoryOverride = false;
    uint32_t firstDirectory = 0;

    TiffEntry* Find(uint16_t tag);
    void Remove(uint16_t tag);
    void Set(uint16_t tag, uint16_t type, std::vector<uint32_t> values);
};

std::vector<uint8_t> Build(const TiffPlan& plan);

// A valid chunky file: `samples` of `bits` each per pixel (1 grey or bilevel, 3 RGB, 4 RGBA
// with ExtraSamples), rows split into strips of rowsPerStrip, sample values from `sample`
// (called with x, y, sample index; the value is cut to the sample width).
struct Layout {
    int width = 2;
    int height = 2;
    int samples = 3;
    int bits = 8;
    int rowsPerStrip = 0;  // 0: one strip
    bool bigEndian = false;
    int photometric = -1;  // -1: 1 for one sample, 2 otherwise
};
using SampleFunction = std::function<uint32_t(int x, int y, int s)>;
TiffPlan MakePlan(const Layout& layout, const SampleFunction& sample);

// Deterministic sample values that differ in every byte.
uint32_t Pattern(int x, int y, int s);

// The seed corpus of the fuzz target: name and bytes of one small file per supported layout.
std::vector<std::pair<std::string, std::vector<uint8_t>>> CorpusFiles();

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace fixtures
