// The PNG writer of the generator, for the desktop icon: 8-bit RGBA, no filtering, the
// image data in zlib's stored (uncompressed) blocks, so that it needs no compression library.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/writers.h"

namespace assetgen {

namespace {

constexpr size_t STORED_BLOCK_MAX = 65535;  // a stored block's length field is 16 bits

uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Length, type, data and the CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// A zlib stream of stored blocks: header (deflate, 32 KB window, no dictionary, a check
// that makes it a multiple of 31), the blocks with their length and its complement, Adler-32.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t size = std::min(STORED_BLOCK_MAX, raw.size() - at);
        const bool last = at + size == raw.size();
        out.push_back(last ? 1 : 0);
        const uint16_t length = static_cast<uint16_t>(size), complement = static_cast<uint16_t>(~length);
        out.push_back(static_cast<uint8_t>(length & 0xFF));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(complement & 0xFF));
        out.push_back(static_cast<uint8_t>(complement >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    PutBig32(out, Adler32(raw));
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(canvas.Width()));
    PutBig32(header, static_cast<uint32_t>(canvas.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    Chunk(out, "IHDR", header);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(canvas.Width() * 4 + 1) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        raw.push_back(0);  // filter type none
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour c = canvas.Pixel(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Chunk(out, "IDAT", ZlibStored(raw));
    Chunk(out, "IEND", {});
    return out;
}

bool Output::Png(const std::string& gamePath, const Canvas& canvas) {
    return Save(gamePath, EncodePng(canvas));
}

}  // namespace assetgen
