// The TIFF reader checks every number it takes from the file against the file's size and
// the engine's caps before it becomes an offset, a count, a size or a loop bound, decodes
// into an image of its own and hands the buffers over only when the whole picture was read.
// Problems show one "TIF Load Error" box naming the file; the two layouts the engine ends
// the program for (wrong magic number, BitsPerSample count outside 1 to 4) come back as
// TIFF_FATAL so that the caller runs the ending.
#include "engine/tiff.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/ending.h"
#include "engine/image.h"
#include "engine/platform/platform.h"

namespace {

constexpr const char* CAPTION = "Zorva Error";
constexpr int ROW_BUFFER_BYTES = 10000;  // one row of the file at a time

constexpr const char* NOT_FOUND_TEXT =
    ".TIF File Not Found: %s\n\nMake sure paths and names of TIF images are correct. If you started the game "
    "outside of Visual C++, make sure the executable is in the correct location to find images.";
constexpr const char* COMPRESSION_TEXT =
    "TIF Load Error: LZW Compression not supported.\n\nZorva does not support LZW compressed TIF images. "
    "Save "
    "your TIF image again and be sure that the LZW compression option is turned off.\n";
constexpr const char* CORRUPT_LINE = "Load:Tiff: File is corrupted, or is not a .TIFF file.\n";
constexpr const char* UNKNOWN_MODE_LINE = "Load:Tiff: Unknown TIFF mode.\n";
constexpr const char* MULTIPLE_LINE =
    "Load:Tiff: (Warning only) File contains multiple tiff images - reading only first.\n";

enum Tag : uint16_t {
    TAG_WIDTH = 256,
    TAG_LENGTH = 257,
    TAG_BITS = 258,
    TAG_COMPRESSION = 259,
    TAG_PHOTOMETRIC = 262,
    TAG_STRIP_OFFSETS = 273,
    TAG_SAMPLES = 277,
    TAG_ROWS_PER_STRIP = 278,
    TAG_STRIP_BYTES = 279,
    TAG_PLANAR = 284,
    TAG_EXTRA_SAMPLES = 338,
};

enum FieldType : uint16_t { TYPE_SHORT = 3, TYPE_LONG = 4, TYPE_RATIONAL = 5 };

enum Photometric : uint32_t { WHITE_IS_ZERO = 0, BLACK_IS_ZERO = 1, PHOTOMETRIC_RGB = 2, PALETTE = 3 };

enum ColourMode { BILEVEL = 0, GREY = 1, RGB = 2 };

// One directory entry as it lies in the file.
struct Field {
    bool present = false;
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint8_t raw[4] = {};  // the value field, unconverted
};

// Everything the strip reader needs, all of it checked.
struct Layout {
    int width = 0;
    int height = 0;
    ColourMode colour = RGB;
    int sampleBytes = 1;  // 0 for bilevel (one bit)
    int samples = 3;      // per pixel, alpha included
    bool alpha = false;
    bool whiteIsZero = false;
    uint32_t rowsPerStrip = 0;
    uint32_t stripCount = 0;
    int bytesPerRow = 0;
    bool rawTriples = false;  // rows are 8-bit RGB without alpha, the picture's own layout
};

const char* TagName(uint16_t tag) {
    switch (tag) {
        case TAG_WIDTH:
            return "ImageWidth";
        case TAG_LENGTH:
            return "ImageLength";
        case TAG_BITS:
            return "BitsPerSample";
        case TAG_COMPRESSION:
            return "Compression";
        case TAG_PHOTOMETRIC:
            return "PhotometricInterpretation";
        case TAG_STRIP_OFFSETS:
            return "StripOffsets";
        case TAG_SAMPLES:
            return "SamplesPerPixel";
        case TAG_ROWS_PER_STRIP:
            return "RowsPerStrip";
        case TAG_STRIP_BYTES:
            return "StripByteCounts";
        case TAG_PLANAR:
            return "PlanarConfiguration";
        default:
            return "ExtraSamples";
    }
}

// Bytes per value of the field types of TIFF 6.0 (1 to 12); 0 for an unknown type.
int TypeSize(uint16_t type) {
    static const int SIZES[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type <= 12 ? SIZES[type] : 0;
}

class TiffReader {
public:
    TiffReader(File& file, const char* path) : file(file), path(path != nullptr ? path : "") {}
    // A quiet reader keeps its problem in *problem instead of showing a box or printing a line.
    TiffReader(File& file, const char* path, std::string* problem) : TiffReader(file, path) { quiet = problem; }

    // Decodes into `decoded`; TIFF_LOADED leaves the picture there.
    int Decode(Image* decoded);
    bool HasNextDirectory() const { return nextDirectory != 0; }

private:
    int Fail(const char* problem, ...) __attribute__((format(printf, 2, 3)));
    int Fatal(const char* line);

    bool ReadAt(uint64_t position, uint64_t count, void* out);
    uint16_t U16(const uint8_t* raw) const;
    uint32_t U32(const uint8_t* raw) const;

    int ReadHeader(uint32_t* directory);
    int ReadDirectory(uint32_t directory);
    Field* Slot(uint16_t tag);
    int Scalar(const Field& field, uint32_t* value);
    int Array(const Field& field, std::vector<uint32_t>* values);
    int CheckFormat(Layout* layout);
    int CheckSamples(Layout* layout, uint32_t photometric);
    int CheckStrips(Layout* layout, std::vector<uint32_t>* offsets);
    int WholeFileStrip(const Layout& layout, const std::vector<uint32_t>& offsets,
                       std::vector<uint32_t>* byteCounts);
    int ReadStrips(const Layout& layout, const std::vector<uint32_t>& offsets, Image* decoded);
    int ReadTriples(const Layout& layout, const std::vector<uint32_t>& offsets, Image* decoded);
    void ConvertRow(const Layout& layout, const uint8_t* row, uint8_t* rgb, uint8_t* alpha) const;

    File& file;
    const char* path;
    std::string* quiet = nullptr;
    ByteOrder order;
    uint64_t fileSize = 0;
    uint32_t nextDirectory = 0;
    Field width, length, bits, compression, photometric, stripOffsets, samples, rowsPerStrip, stripBytes,
        planar, extraSamples;
    uint8_t rowBuffer[ROW_BUFFER_BYTES];
};

int TiffReader::Fail(const char* problem, ...) {
    char what[400];
    va_list args;
    va_start(args, problem);
    std::vsnprintf(what, sizeof what, problem, args);
    va_end(args);
    if (quiet != nullptr)
        *quiet = what;
    else
        ShowTiffLoadError(path, what);
    return TIFF_FAILED;
}

int TiffReader::Fatal(const char* line) {
    if (quiet == nullptr) {
        std::fputs(line, stdout);
        return TIFF_FATAL;
    }
    // The printed line, without its ending, is the problem.
    *quiet = line;
    while (!quiet->empty() && (quiet->back() == '\n' || quiet->back() == '.')) quiet->pop_back();
    return TIFF_FAILED;
}

bool TiffReader::ReadAt(uint64_t position, uint64_t count, void* out) {
    if (position + count > fileSize) return false;
    if (file.Seek(static_cast<long>(position)) != 0) return false;
    return file.Read(static_cast<int>(count), out) == FILE_OK;
}

uint16_t TiffReader::U16(const uint8_t* raw) const {
    uint16_t value;
    std::memcpy(&value, raw, 2);
    return order.ReadU16(value);
}

uint32_t TiffReader::U32(const uint8_t* raw) const {
    uint32_t value;
    std::memcpy(&value, raw, 4);
    return order.ReadU32(value);
}

int TiffReader::ReadHeader(uint32_t* directory) {
    long size = file.Size();
    if (size < 0) return Fail("the file cannot be read");
    fileSize = static_cast<uint64_t>(size);
    uint8_t header[8];
    if (fileSize < sizeof header)
        return Fail("the file has %llu bytes, fewer than a TIFF header's 8",
                    static_cast<unsigned long long>(fileSize));
    if (!ReadAt(0, sizeof header, header)) return Fail("the header cannot be read");
    // "II" is little-endian; every other mark is taken as big-endian.
    order.SetOrder(header[0] == 'I' && header[1] == 'I' ? LBF : MBF);
    if (U16(header + 2) != 42) return Fatal(CORRUPT_LINE);
    *directory = U32(header + 4);
    return TIFF_LOADED;
}

Field* TiffReader::Slot(uint16_t tag) {
    switch (tag) {
        case TAG_WIDTH:
            return &width;
        case TAG_LENGTH:
            return &length;
        case TAG_BITS:
            return &bits;
        case TAG_COMPRESSION:
            return &compression;
        case TAG_PHOTOMETRIC:
            return &photometric;
        case TAG_STRIP_OFFSETS:
            return &stripOffsets;
        case TAG_SAMPLES:
            return &samples;
        case TAG_ROWS_PER_STRIP:
            return &rowsPerStrip;
        case TAG_STRIP_BYTES:
            return &stripBytes;
        case TAG_PLANAR:
            return &planar;
        case TAG_EXTRA_SAMPLES:
            return &extraSamples;
        default:
            return nullptr;
    }
}

int TiffReader::ReadDirectory(uint32_t directory) {
    uint8_t countBytes[2];
    if (!ReadAt(directory, 2, countBytes))
        return Fail("the first directory at offset %u lies outside the file (%llu bytes)", directory,
                    static_cast<unsigned long long>(fileSize));
    uint16_t entries = U16(countBytes);
    if (entries == 0) return Fail("the directory at offset %u has no entries", directory);
    // Entry count, 12 bytes per entry, the next directory's offset; at most 786,438 bytes.
    uint64_t bytes = 2 + 12ull * entries + 4;
    std::vector<uint8_t> block(bytes);
    if (!ReadAt(directory, bytes, block.data()))
        return Fail("the directory at offset %u with %u entries runs past the end of the file (%llu bytes)",
                    directory, entries, static_cast<unsigned long long>(fileSize));
    for (int i = 0; i < entries; ++i) {
        const uint8_t* entry = block.data() + 2 + 12 * i;
        Field* field = Slot(U16(entry));
        if (field == nullptr || field->present) continue;  // unknown tag, or a repeat: the first counts
        field->present = true;
        field->tag = U16(entry);
        field->type = U16(entry + 2);
        field->count = U32(entry + 4);
        std::memcpy(field->raw, entry + 8, 4);
        if (field == &bits && (field->count < 1 || field->count > 4)) return Fatal(UNKNOWN_MODE_LINE);
        bool scalar = (field->type == TYPE_SHORT || field->type == TYPE_LONG) && field->count == 1;
        uint32_t value = field->type == TYPE_SHORT ? U16(field->raw) : U32(field->raw);
        if (field == &compression && scalar && value != 1) {
            // Quietly it is a problem: the loud load would show its box.
            if (quiet != nullptr) return Fail("Compression %u is not supported: the strips must be uncompressed", value);
            // Reading goes on as if the strips were uncompressed; their byte counts then
            // seldom cover the rows and the strip checks refuse the file.
            platform::Current().ShowMessageBox(COMPRESSION_TEXT, CAPTION);
        }
    }
    nextDirectory = U32(block.data() + bytes - 4);
    return TIFF_LOADED;
}

// A single SHORT or LONG value; the SHORT lies in the first half of the value field.
int TiffReader::Scalar(const Field& field, uint32_t* value) {
    if ((field.type != TYPE_SHORT && field.type != TYPE_LONG) || field.count != 1)
        return Fail("tag %u (%s) has type %u and count %u, not one SHORT or LONG", field.tag,
                    TagName(field.tag), field.type, field.count);
    *value = field.type == TYPE_SHORT ? U16(field.raw) : U32(field.raw);
    return TIFF_LOADED;
}

// SHORT or LONG values: in the value field when they fit its 4 bytes, else at the offset
// it holds. The caller has bounded the count.
int TiffReader::Array(const Field& field, std::vector<uint32_t>* values) {
    int size = TypeSize(field.type);
    if ((field.type != TYPE_SHORT && field.type != TYPE_LONG) || field.count == 0)
        return Fail("tag %u (%s) has type %u and count %u, not SHORT or LONG values", field.tag,
                    TagName(field.tag), field.type, field.count);
    uint64_t bytes = static_cast<uint64_t>(field.count) * size;
    std::vector<uint8_t> data(bytes < 4 ? 4 : bytes);
    if (bytes <= 4) {
        std::memcpy(data.data(), field.raw, 4);
    } else {
        uint32_t offset = U32(field.raw);
        if (!ReadAt(offset, bytes, data.data()))
            return Fail("the %llu bytes of tag %u (%s) at offset %u lie outside the file (%llu bytes)",
                        static_cast<unsigned long long>(bytes), field.tag, TagName(field.tag), offset,
                        static_cast<unsigned long long>(fileSize));
    }
    values->resize(field.count);
    for (uint32_t i = 0; i < field.count; ++i)
        (*values)[i] = size == 2 ? U16(data.data() + 2 * i) : U32(data.data() + 4 * i);
    return TIFF_LOADED;
}

int TiffReader::CheckFormat(Layout* layout) {
    // StripByteCounts may be absent from a one-strip file (CheckStrips decides).
    const Field* needed[] = {&width, &length, &bits, &stripOffsets};
    const uint16_t neededTags[] = {TAG_WIDTH, TAG_LENGTH, TAG_BITS, TAG_STRIP_OFFSETS};
    for (int i = 0; i < 4; ++i)
        if (!needed[i]->present) return Fail("tag %u (%s) is missing", neededTags[i], TagName(neededTags[i]));
    uint32_t w = 0, h = 0;
    if (int result = Scalar(width, &w)) return result;
    if (int result = Scalar(length, &h)) return result;
    if (w < 1 || h < 1 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE)
        return Fail("the size %u x %u is outside 1 to %d pixels a side", w, h, IMAGE_MAX_SIDE);
    // The decoded picture and its preparation take up to 6 bytes a pixel at once.
    uint64_t pixelCount = static_cast<uint64_t>(w) * h;
    if (pixelCount > IMAGE_MAX_PIXELS)
        return Fail("the size %u x %u is %llu pixels, more than the %llu (64 M) a picture may have", w, h,
                    static_cast<unsigned long long>(pixelCount),
                    static_cast<unsigned long long>(IMAGE_MAX_PIXELS));
    layout->width = static_cast<int>(w);
    layout->height = static_cast<int>(h);

    uint32_t value = 0;
    if (compression.present)
        if (int result = Scalar(compression, &value)) return result;
    if (planar.present) {
        if (int result = Scalar(planar, &value)) return result;
        if (value != 1) return Fail("PlanarConfiguration %u (separate planes) is not supported", value);
    }
    uint32_t photometricValue = bits.count == 1 ? BLACK_IS_ZERO : PHOTOMETRIC_RGB;  // when the tag is absent
    if (photometric.present)
        if (int result = Scalar(photometric, &photometricValue)) return result;
    if (photometricValue == PALETTE)
        return Fail("palette images (PhotometricInterpretation 3) are not supported");
    return CheckSamples(layout, photometricValue);
}

int TiffReader::CheckSamples(Layout* layout, uint32_t photometricValue) {
    uint32_t count = bits.count;  // 1 to 4, checked while reading the directory
    if (samples.present) {
        uint32_t value = 0;
        if (int result = Scalar(samples, &value)) return result;
        if (value != count)
            return Fail("SamplesPerPixel %u does not match the %u BitsPerSample values", value, count);
    }
    if (count == 2) return Fail("2 samples per pixel (grey with an extra sample) are not supported");
    if ((count == 4) != extraSamples.present)
        return Fail("%u samples per pixel %s ExtraSamples are not supported", count,
                    extraSamples.present ? "with" : "without");
    std::vector<uint32_t> sampleBits;
    if (int result = Array(bits, &sampleBits)) return result;
    for (uint32_t i = 1; i < count; ++i)
        if (sampleBits[i] != sampleBits[0])
            return Fail("samples of different widths (%u and %u bits) are not supported", sampleBits[0],
                        sampleBits[i]);
    uint32_t sampleWidth = sampleBits[0];
    bool whole = sampleWidth == 8 || sampleWidth == 16 || sampleWidth == 32;
    if (count == 1) {
        if (photometricValue != WHITE_IS_ZERO && photometricValue != BLACK_IS_ZERO)
            return Fail("PhotometricInterpretation %u does not fit one sample per pixel", photometricValue);
        if (sampleWidth != 1 && !whole) return Fail("%u bits per sample are not supported", sampleWidth);
        layout->colour = sampleWidth == 1 ? BILEVEL : GREY;
        layout->whiteIsZero = photometricValue == WHITE_IS_ZERO;
    } else {
        if (photometricValue != PHOTOMETRIC_RGB)
            return Fail("PhotometricInterpretation %u does not fit %u samples per pixel", photometricValue,
                        count);
        if (!whole) return Fail("%u bits per sample are not supported", sampleWidth);
        layout->colour = RGB;
        layout->alpha = count == 4;
    }
    layout->samples = static_cast<int>(count);
    layout->sampleBytes = static_cast<int>(sampleWidth / 8);
    // Rows start on byte boundaries: a bilevel row is rounded up to whole bytes.
    uint64_t rowBits = static_cast<uint64_t>(layout->width) * count * sampleWidth;
    uint64_t rowBytes = (rowBits + 7) / 8;
    if (rowBytes > ROW_BUFFER_BYTES)
        return Fail("a row of %llu bytes does not fit the %d-byte row buffer",
                    static_cast<unsigned long long>(rowBytes), ROW_BUFFER_BYTES);
    layout->bytesPerRow = static_cast<int>(rowBytes);
    layout->rawTriples = layout->colour == RGB && sampleWidth == 8 && !layout->alpha;
    return TIFF_LOADED;
}

int TiffReader::CheckStrips(Layout* layout, std::vector<uint32_t>* offsets) {
    uint32_t rows = static_cast<uint32_t>(layout->height);  // one strip when the tag is absent
    if (rowsPerStrip.present) {
        if (int result = Scalar(rowsPerStrip, &rows)) return result;
        if (rows == 0) return Fail("RowsPerStrip is 0");
        if (rows > static_cast<uint32_t>(layout->height)) rows = static_cast<uint32_t>(layout->height);
    }
    layout->rowsPerStrip = rows;
    layout->stripCount = (static_cast<uint32_t>(layout->height) + rows - 1) / rows;
    const Field* arrays[] = {&stripOffsets, &stripBytes};
    for (const Field* field : arrays) {
        if (!field->present) continue;
        if (field->count < layout->stripCount)
            return Fail("%s lists %u strips for %u: strip %u does not exist", TagName(field->tag),
                        field->count, layout->stripCount, field->count);
        if (field->count > layout->stripCount)
            return Fail("%s lists %u strips, the image has %u", TagName(field->tag), field->count,
                        layout->stripCount);
    }
    std::vector<uint32_t> byteCounts;
    if (int result = Array(stripOffsets, offsets)) return result;
    if (stripBytes.present) {
        if (int result = Array(stripBytes, &byteCounts)) return result;
    } else if (int result = WholeFileStrip(*layout, *offsets, &byteCounts)) {
        return result;
    }
    for (uint32_t strip = 0; strip < layout->stripCount; ++strip) {
        uint64_t first = static_cast<uint64_t>(strip) * rows;
        uint64_t stripRows = std::min<uint64_t>(rows, layout->height - first);
        uint64_t need = stripRows * layout->bytesPerRow;
        uint64_t offset = (*offsets)[strip];
        uint64_t have = byteCounts[strip];
        if (have == 0) return Fail("strip %u is empty (StripByteCounts 0)", strip);
        if (offset + have > fileSize)
            return Fail("strip %u (offset %llu, %llu bytes) runs past the end of the file (%llu bytes)",
                        strip, static_cast<unsigned long long>(offset), static_cast<unsigned long long>(have),
                        static_cast<unsigned long long>(fileSize));
        if (have < need)
            return Fail("strip %u holds %llu bytes, its %llu rows need %llu", strip,
                        static_cast<unsigned long long>(have), static_cast<unsigned long long>(stripRows),
                        static_cast<unsigned long long>(need));
    }
    return TIFF_LOADED;
}

// Without StripByteCounts a single strip runs from its offset to the end of the file, as
// other readers take it; its rows must fit there. Several strips have no such reading.
int TiffReader::WholeFileStrip(const Layout& layout, const std::vector<uint32_t>& offsets,
                               std::vector<uint32_t>* byteCounts) {
    if (layout.stripCount != 1)
        return Fail("tag %u (%s) is missing", TAG_STRIP_BYTES, TagName(TAG_STRIP_BYTES));
    uint64_t offset = offsets[0];
    uint64_t rest = offset < fileSize ? fileSize - offset : 0;
    uint64_t need = static_cast<uint64_t>(layout.height) * layout.bytesPerRow;
    if (rest < need)
        return Fail(
            "tag %u (%s) is missing and the %d rows need %llu bytes, the file holds %llu after offset %llu",
            TAG_STRIP_BYTES, TagName(TAG_STRIP_BYTES), layout.height, static_cast<unsigned long long>(need),
            static_cast<unsigned long long>(rest), static_cast<unsigned long long>(offset));
    // Clamped to the field's width: still at least the rows' need, which is below 2^28.
    byteCounts->assign(1, static_cast<uint32_t>(std::min<uint64_t>(rest, UINT32_MAX)));
    return TIFF_LOADED;
}

void TiffReader::ConvertRow(const Layout& layout, const uint8_t* row, uint8_t* rgb, uint8_t* alpha) const {
    int w = layout.width;
    // A sample's most significant byte: the last of its bytes in "II" files, the first in "MM".
    int msb = order.Order() == LBF ? layout.sampleBytes - 1 : 0;
    uint8_t invert = layout.whiteIsZero ? 0xFF : 0x00;
    switch (layout.colour) {
        case RGB: {
            int step = layout.sampleBytes;
            int stride = step * layout.samples;
            const uint8_t* p = row + msb;
            for (int x = 0; x < w; ++x, p += stride, rgb += 3) {
                rgb[0] = p[0];
                rgb[1] = p[step];
                rgb[2] = p[2 * step];
                if (layout.alpha) alpha[x] = p[3 * step];
            }
            return;
        }
        case GREY: {
            const uint8_t* p = row + msb;
            for (int x = 0; x < w; ++x, p += layout.sampleBytes, rgb += 3)
                rgb[0] = rgb[1] = rgb[2] = *p ^ invert;
            return;
        }
        case BILEVEL:
            // Bits from the most significant one down; a set bit is white unless WhiteIsZero.
            for (int x = 0; x < w; ++x, rgb += 3) {
                uint8_t bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
                rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(-bit) ^ invert;
            }
            return;
    }
}

// Rows that need converting go one block read at a time through the row buffer.
int TiffReader::ReadStrips(const Layout& layout, const std::vector<uint32_t>& offsets, Image* decoded) {
    int format = FORMAT_24BIT | (layout.alpha ? FORMAT_ALPHA : 0);
    if (!decoded->Allocate(layout.width, layout.height, format))
        return Fail("there is not enough memory for %d x %d pixels", layout.width, layout.height);
    if (layout.rawTriples) return ReadTriples(layout, offsets, decoded);
    size_t rgbRow = static_cast<size_t>(layout.width) * 3;
    for (uint32_t strip = 0; strip < layout.stripCount; ++strip) {
        // Every strip was checked to hold its rows inside the file.
        if (file.Seek(static_cast<long>(offsets[strip])) != 0)
            return Fail("strip %u cannot be reached", strip);
        int first = static_cast<int>(strip * layout.rowsPerStrip);
        int last = std::min<int>(first + static_cast<int>(layout.rowsPerStrip), layout.height);
        for (int y = first; y < last; ++y) {
            if (file.Read(layout.bytesPerRow, rowBuffer) != FILE_OK)
                return Fail("row %d of strip %u cannot be read", y, strip);
            ConvertRow(layout, rowBuffer, decoded->WritablePixels() + y * rgbRow,
                       decoded->alpha + static_cast<size_t>(y) * layout.width);
        }
    }
    return TIFF_LOADED;
}

// 8-bit RGB rows are already the picture's triples, and a strip's rows lie back to back in
// the picture as in the file. Strips that follow one another in the file are read as one
// run straight into place: a large read goes from the file to the picture without passing
// through the stream's buffer.
int TiffReader::ReadTriples(const Layout& layout, const std::vector<uint32_t>& offsets, Image* decoded) {
    uint64_t rowBytes = static_cast<uint64_t>(layout.bytesPerRow);
    uint32_t strip = 0;
    while (strip < layout.stripCount) {
        uint64_t first = static_cast<uint64_t>(strip) * layout.rowsPerStrip;
        uint64_t rows = 0;
        uint32_t next = strip;
        do {
            rows += std::min<uint64_t>(layout.rowsPerStrip, layout.height - rows - first);
            ++next;
        } while (next < layout.stripCount && offsets[next] == offsets[strip] + rows * rowBytes);
        // At most 16,384 rows of 10,000 bytes: the run fits an int.
        if (file.Seek(static_cast<long>(offsets[strip])) != 0 ||
            file.Read(static_cast<int>(rows * rowBytes), decoded->WritablePixels() + first * rowBytes) != FILE_OK)
            return Fail("strip %u cannot be read", strip);
        strip = next;
    }
    return TIFF_LOADED;
}

int TiffReader::Decode(Image* decoded) {
    uint32_t directory = 0;
    if (int result = ReadHeader(&directory)) return result;
    if (int result = ReadDirectory(directory)) return result;
    Layout layout;
    if (int result = CheckFormat(&layout)) return result;
    std::vector<uint32_t> offsets;
    if (int result = CheckStrips(&layout, &offsets)) return result;
    return ReadStrips(layout, offsets, decoded);
}

}  // namespace

void ShowTiffLoadError(const char* path, const char* problem) {
    char text[1024];
    std::snprintf(text, sizeof text, "TIF Load Error: %s: %s.\n", path != nullptr ? path : "", problem);
    platform::Current().ShowMessageBox(text, CAPTION);
}

int DecodeTiff(File& file, const char* path, Image* image) {
    TiffReader reader(file, path);
    Image decoded;
    int result = reader.Decode(&decoded);
    if (result != TIFF_LOADED) return result;
    // Only the first picture is read; the next directory's offset is never followed.
    if (reader.HasNextDirectory()) std::fputs(MULTIPLE_LINE, stdout);
    image->TakeBuffers(decoded);
    return TIFF_LOADED;
}

bool DecodeTiffQuietly(File& file, const char* path, Image* image, std::string* problem) {
    std::string found;
    TiffReader reader(file, path, &found);
    Image decoded;
    if (reader.Decode(&decoded) != TIFF_LOADED) {
        if (problem != nullptr) *problem = found;
        return false;
    }
    image->TakeBuffers(decoded);
    return true;
}

bool LoadTiffFrom(File& file, const char* path, Image* image) {
    int result = DecodeTiff(file, path, image);
    file.Close();
    if (result == TIFF_FATAL) EndProgram(-1);
    return result == TIFF_LOADED;
}

bool LoadTiff(const char* path, Image* image) {
    File file;
    if (file.Open(path, FILE_READ | FILE_RANDOM) != FILE_OK) {
        char text[1024];
        std::snprintf(text, sizeof text, NOT_FOUND_TEXT, path != nullptr ? path : "");
        platform::Current().ShowMessageBox(text, CAPTION);
        return false;
    }
    return LoadTiffFrom(file, path, image);
}

// --- writer ------------------------------------------------------------------------

namespace {

constexpr uint32_t HEADER_BYTES = 204;
constexpr uint32_t BITS_OFFSET = 182;
constexpr uint32_t XRES_OFFSET = 188;
constexpr uint32_t YRES_OFFSET = 196;

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

bool WriteEntry(File& file, const Entry& entry) {
    bool ok = file.WriteWord(entry.tag) == FILE_OK && file.WriteWord(entry.type) == FILE_OK &&
              file.WriteLong(entry.count) == FILE_OK;
    // A single SHORT fills the first half of the value field; the other half is 0.
    if (entry.type == TYPE_SHORT && entry.count == 1)
        return ok && file.WriteWord(entry.value) == FILE_OK && file.WriteWord(0) == FILE_OK;
    return ok && file.WriteLong(entry.value) == FILE_OK;
}

}  // namespace

bool SaveTiff(const char* path, const Image* image) {
    if (image == nullptr || image->pixels == nullptr || !(image->format & FORMAT_24BIT)) return false;
    // The header keeps width and height in SHORT fields.
    if (image->width > 65535 || image->height > 65535) return false;
    uint32_t w = static_cast<uint32_t>(image->width);
    uint32_t h = static_cast<uint32_t>(image->height);
    const Entry entries[] = {
        {254, TYPE_LONG, 1, 0},  // NewSubfileType
        {TAG_WIDTH, TYPE_SHORT, 1, w},
        {TAG_LENGTH, TYPE_SHORT, 1, h},
        {TAG_BITS, TYPE_SHORT, 3, BITS_OFFSET},
        {TAG_COMPRESSION, TYPE_SHORT, 1, 1},
        {TAG_PHOTOMETRIC, TYPE_SHORT, 1, PHOTOMETRIC_RGB},
        {TAG_STRIP_OFFSETS, TYPE_LONG, 1, HEADER_BYTES},
        {TAG_SAMPLES, TYPE_SHORT, 1, 3},
        {TAG_ROWS_PER_STRIP, TYPE_SHORT, 1, h},
        {TAG_STRIP_BYTES, TYPE_LONG, 1, h * 3 * w},
        {282, TYPE_RATIONAL, 1, XRES_OFFSET},  // XResolution
        {283, TYPE_RATIONAL, 1, YRES_OFFSET},  // YResolution
        {296, TYPE_SHORT, 1, 2},               // ResolutionUnit: inch
        {320, TYPE_SHORT, 0, 0},               // ColorMap, empty
    };
    File file;
    if (file.Open(path, FILE_AUTOCREATE | FILE_WRITE | FILE_RANDOM) != FILE_OK) return false;
    bool ok = file.Write(2, "II") == FILE_OK && file.WriteWord(42) == FILE_OK &&
              file.WriteLong(8) == FILE_OK && file.WriteWord(14) == FILE_OK;
    for (const Entry& entry : entries) ok = ok && WriteEntry(file, entry);
    ok = ok && file.WriteLong(0) == FILE_OK;  // no next directory
    for (int i = 0; i < 3; ++i) ok = ok && file.WriteWord(8) == FILE_OK;
    for (int i = 0; i < 4; ++i) ok = ok && file.WriteLong(1) == FILE_OK;  // 1/1 twice
    size_t rowBytes = static_cast<size_t>(w) * 3;
    for (uint32_t y = 0; y < h && ok; ++y)
        ok = file.Write(static_cast<int>(rowBytes), image->pixels + y * rowBytes) == FILE_OK;
    // The pixels wait in the stream's buffer: only closing tells whether they reached the disk.
    bool closed = file.Close() == FILE_OK;
    return ok && closed;
}
