/*
 * Builds TIFF files in memory from a TiffPlan: a byte order, a list of directory entries and the
 * pixel bytes. MakePlan fills a plan for a valid uncompressed chunky layout. Tests then bend it
 * through Find, Set, Remove or the plan's fields, and Build lays out the header, a single
 * directory, the arrays too long for a value field and the pixel data, working out every offset.
 * Strip offsets stay relative to the pixel bytes until Build adds where the data starts.
 * CorpusFiles runs this path once per supported layout, and WriteBytes saves any result.
 */
#include "tests/engine/tiff_fixtures.h"

#include <algorithm>
#include <cstdio>

namespace fixtures {

namespace {

// Bytes per value of a field type. Any type not listed, ASCII included, counts one byte, so
// unknown types written by tests still get a field.
int ElementBytes(uint16_t type) {
    switch (type) {
        case SHORT: return 2;
        case LONG: case RATIONAL: return 4;
        default: return 1;
    }
}

class Writer {
public:
    explicit Writer(bool bigEndian) : bigEndian(bigEndian) {}

    // Emits the low `bytes` bytes of value in the plan's order and drops higher bits, which is how
    // samples are cut to their width: Put(0x12AB, 2) gives 12 AB big-endian and AB 12
    // little-endian.
    void Put(uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
            out.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    // Zero-fills up to `size` and never shrinks, so it both pads a value field to four bytes and
    // skips to an array's offset.
    void Pad(size_t size) { out.resize(std::max(out.size(), size), 0); }

    std::vector<uint8_t> out;

private:
    bool bigEndian;
};

}  // namespace

// Returns the first entry with the tag, or null; the pointer is good only until entries changes.
TiffEntry* TiffPlan::Find(uint16_t tag) {
    for (TiffEntry& entry : entries)
        if (entry.tag == tag) return &entry;
    return nullptr;
}

// Drops every entry with the tag, duplicates included.
void TiffPlan::Remove(uint16_t tag) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [tag](const TiffEntry& e) { return e.tag == tag; }),
                  entries.end());
}

// A new tag is inserted and the list re-sorted by tag, so the directory stays ascending; the entry
// is found again because push_back and sort both move it. Both flags are reset, so a Set strip
// offset is an absolute file offset and not relative to the data.
void TiffPlan::Set(uint16_t tag, uint16_t type, std::vector<uint32_t> values) {
    TiffEntry* entry = Find(tag);
    if (entry == nullptr) {
        TiffEntry added;
        added.tag = tag;
        entries.push_back(added);
        std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
        entry = Find(tag);
    }
    entry->type = type;
    entry->count = static_cast<uint32_t>(values.size());
    entry->values = std::move(values);
    entry->rawField = false;
    entry->relativeToData = false;
}

// Header at 0, directory at 8 (2-byte count, 12 bytes per entry, 4-byte next offset), then arrays.
// For MakePlan's default 2 × 2 RGB plan the 9 entries put arrays at 8 + 2 + 108 + 4 = 122,
// BitsPerSample's 6 bytes there, and the pixel data at 128.
std::vector<uint8_t> Build(const TiffPlan& plan) {
    size_t n = plan.entries.size();
    uint32_t directory = 8;
    uint32_t arrays = directory + 2 + 12 * static_cast<uint32_t>(n) + 4;
    // Place the arrays that do not fit a value field, then the pixel data.
    std::vector<uint32_t> arrayOffset(n, 0);
    uint32_t next = arrays;
    for (size_t i = 0; i < n; ++i) {
        const TiffEntry& entry = plan.entries[i];
        uint32_t bytes = static_cast<uint32_t>(entry.values.size()) * ElementBytes(entry.type);
        // Arrays start at least 22 bytes in, so an offset of 0 safely marks values written inline.
        if (!entry.rawField && bytes > 4) {
            arrayOffset[i] = next;
            // Each array is rounded up to an even length, so 6 bytes advance 6 and 5 would advance
            // 6.
            next += (bytes + 1) & ~1u;
        }
    }
    uint32_t dataStart = next;

    Writer w(plan.bigEndian);
    w.out.push_back(plan.bigEndian ? 'M' : 'I');
    w.out.push_back(plan.bigEndian ? 'M' : 'I');
    w.Put(plan.magic, 2);
    // The override only changes the header's pointer; the directory itself is still written at 8.
    w.Put(plan.firstDirectoryOverride ? plan.firstDirectory : directory, 4);
    w.Put(static_cast<uint32_t>(n), 2);
    auto valueOf = [&](const TiffEntry& entry, size_t k) {
        return entry.values[k] + (entry.relativeToData ? dataStart : 0);
    };
    for (size_t i = 0; i < n; ++i) {
        const TiffEntry& entry = plan.entries[i];
        w.Put(entry.tag, 2);
        w.Put(entry.type, 2);
        // The stored count, not the number of values, is written, so tests can claim counts the
        // values never back.
        w.Put(entry.count, 4);
        size_t fieldStart = w.out.size();
        if (entry.rawField) {
            w.Put(entry.field, 4);
        } else if (arrayOffset[i] != 0) {
            w.Put(arrayOffset[i], 4);
        } else {
            for (size_t k = 0; k < entry.values.size(); ++k) w.Put(valueOf(entry, k), ElementBytes(entry.type));
            // Inline values sit at the start of the field and zeros fill the rest, as two SHORTs
            // or one SHORT plus two zero bytes.
            w.Pad(fieldStart + 4);
        }
    }
    w.Put(plan.nextDirectory, 4);
    for (size_t i = 0; i < n; ++i) {
        if (arrayOffset[i] == 0) continue;
        const TiffEntry& entry = plan.entries[i];
        w.Pad(arrayOffset[i]);
        for (size_t k = 0; k < entry.values.size(); ++k) w.Put(valueOf(entry, k), ElementBytes(entry.type));
    }
    w.Pad(dataStart);
    w.out.insert(w.out.end(), plan.data.begin(), plan.data.end());
    return w.out;
}

// Mixes the coordinates and sample index by multiplying with a large odd constant, wrapping at 32
// bits, and folding the high bits down, so neighbouring samples differ in every byte.
uint32_t Pattern(int x, int y, int s) {
    uint32_t v = static_cast<uint32_t>(x * 73 + y * 151 + s * 29 + 7) * 2654435761u;
    return v ^ (v >> 13);
}

TiffPlan MakePlan(const Layout& layout, const SampleFunction& sample) {
    TiffPlan plan;
    plan.bigEndian = layout.bigEndian;
    int bytesPerSample = layout.bits / 8;
    // Bilevel rows pack one bit per pixel, high bit first, into whole bytes: 11 pixels take 2
    // bytes. Other rows hold width × samples × bits / 8 bytes.
    uint32_t rowBytes = layout.bits == 1 ? static_cast<uint32_t>((layout.width + 7) / 8)
                                         : static_cast<uint32_t>(layout.width * layout.samples * bytesPerSample);
    Writer pixels(layout.bigEndian);
    for (int y = 0; y < layout.height; ++y) {
        if (layout.bits == 1) {
            std::vector<uint8_t> row(rowBytes, 0);
            for (int x = 0; x < layout.width; ++x)
                if (sample(x, y, 0) & 1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            pixels.out.insert(pixels.out.end(), row.begin(), row.end());
            continue;
        }
        for (int x = 0; x < layout.width; ++x)
            for (int s = 0; s < layout.samples; ++s) pixels.Put(sample(x, y, s), bytesPerSample);
    }
    plan.data = pixels.out;

    // With height 5 and 2 rows a strip this yields strips of 2, 2 and 1 rows, offsets 0, 2 and 4
    // rows in, and counts to match.
    int rows = layout.rowsPerStrip > 0 ? std::min(layout.rowsPerStrip, layout.height) : layout.height;
    std::vector<uint32_t> offsets, counts;
    for (int first = 0; first < layout.height; first += rows) {
        int stripRows = std::min(rows, layout.height - first);
        offsets.push_back(static_cast<uint32_t>(first) * rowBytes);
        counts.push_back(static_cast<uint32_t>(stripRows) * rowBytes);
    }
    int photometric = layout.photometric >= 0 ? layout.photometric : (layout.samples == 1 ? 1 : 2);
    plan.Set(256, SHORT, {static_cast<uint32_t>(layout.width)});
    plan.Set(257, SHORT, {static_cast<uint32_t>(layout.height)});
    plan.Set(258, SHORT, std::vector<uint32_t>(layout.samples, static_cast<uint32_t>(layout.bits)));
    plan.Set(259, SHORT, {1});
    plan.Set(262, SHORT, {static_cast<uint32_t>(photometric)});
    plan.Set(273, LONG, offsets);
    // Set cleared the flag, so it is raised after Set to make Build add the data's start.
    plan.Find(273)->relativeToData = true;
    plan.Set(277, SHORT, {static_cast<uint32_t>(layout.samples)});
    plan.Set(278, SHORT, {static_cast<uint32_t>(rows)});
    plan.Set(279, LONG, counts);
    if (layout.samples == 4) plan.Set(338, SHORT, {1});  // associated alpha
    return plan;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> CorpusFiles() {
    struct Named {
        const char* name;
        Layout layout;
    };
    // Fields in order: width, height, samples, bits, rows per strip, big-endian, photometric.
    const Named layouts[] = {
        {"rgb8-ii.tif", {3, 2, 3, 8, 0, false, -1}},
        {"rgb8-mm.tif", {3, 2, 3, 8, 0, true, -1}},
        {"rgba8-ii.tif", {3, 2, 4, 8, 0, false, -1}},
        {"rgb16-ii.tif", {2, 2, 3, 16, 0, false, -1}},
        {"rgba16-mm.tif", {2, 2, 4, 16, 0, true, -1}},
        {"rgb32-mm.tif", {2, 2, 3, 32, 0, true, -1}},
        {"rgba32-ii.tif", {2, 2, 4, 32, 0, false, -1}},
        {"rgb8-strips-ii.tif", {3, 5, 3, 8, 2, false, -1}},
        {"rgb16-strips-mm.tif", {2, 5, 3, 16, 2, true, -1}},
        {"grey8-ii.tif", {3, 2, 1, 8, 0, false, -1}},
        {"grey16-mm.tif", {3, 2, 1, 16, 0, true, -1}},
        {"grey32-ii.tif", {2, 2, 1, 32, 0, false, 0}},
        {"bilevel-ii.tif", {11, 3, 1, 1, 0, false, 1}},
        {"bilevel-whiteiszero-mm.tif", {11, 3, 1, 1, 2, true, 0}},
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const Named& named : layouts) files.emplace_back(named.name, Build(MakePlan(named.layout, Pattern)));
    return files;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    // An empty vector skips fwrite and still creates an empty file; the result of fclose counts,
    // so errors while flushing fail the write.
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), out);
    return std::fclose(out) == 0 && written == bytes.size();
}

}  // namespace fixtures
