/*
 * Turns a picture of 16-bit words into SpriteRuns in two passes over the same rows. ForEachSpan
 * first only counts the opaque spans, then fills one spans array while rowFirst records where each
 * row's spans begin. The caller owns the returned object, and bad arguments or a failed allocation
 * return null.
 */
#include "engine/sprite_runs.h"

#include <cstddef>
#include <new>

namespace {

// Calls found(start, length) for each span of opaque pixels in one row, left to right.
template <typename Found>
void ForEachSpan(const uint16_t* row, int width, Found found) {
    int x = 0;
    // Example: row {0, 5, 5, 0, 7} gives spans (1, 2) and (4, 1); a row of zeros gives none.
    while (x < width) {
        while (x < width && row[x] == 0) ++x;
        const int start = x;
        while (x < width && row[x] != 0) ++x;
        if (x > start) found(start, x - start);
    }
}

}  // namespace

SpriteRuns* SpriteRuns::Derive(const uint16_t* words, int width, int height) {
    if (words == nullptr || width < 1 || height < 1 || width > UINT16_MAX || height > UINT16_MAX)
        return nullptr;
    // Counted first, so that the spans take one block of exactly the size they need.
    size_t count = 0;
    for (int y = 0; y < height; ++y)
        ForEachSpan(words + static_cast<size_t>(y) * width, width, [&count](int, int) { ++count; });
    if (count > UINT32_MAX) return nullptr;
    SpriteRuns* runs = new (std::nothrow) SpriteRuns();
    if (runs == nullptr) return nullptr;
    runs->rowFirst = new (std::nothrow) uint32_t[static_cast<size_t>(height) + 1];
    // Zero spans still take one element, so a null spans means only that memory ran out.
    runs->spans = new (std::nothrow) OpaqueSpan[count == 0 ? 1 : count];
    if (runs->rowFirst == nullptr || runs->spans == nullptr) {
        delete runs;
        return nullptr;
    }
    runs->height = height;
    uint32_t next = 0;
    for (int y = 0; y < height; ++y) {
        runs->rowFirst[y] = next;
        ForEachSpan(words + static_cast<size_t>(y) * width, width, [runs, &next](int start, int length) {
            runs->spans[next++] = {static_cast<uint16_t>(start), static_cast<uint16_t>(length)};
        });
    }
    // The closing index lets RowEnd work for the last row.
    runs->rowFirst[height] = next;
    return runs;
}

SpriteRuns::~SpriteRuns() {
    delete[] rowFirst;
    delete[] spans;
}
