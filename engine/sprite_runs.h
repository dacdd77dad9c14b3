// The run-length form of a masked picture: for every row, the spans of its opaque (non-zero)
// pixels, left to right. The pixels themselves stay in the Image; the spans only say where
// they are, so drawing copies whole spans and never tests a pixel.
#pragma once

#include <cstdint>

struct OpaqueSpan {
    uint16_t start;   // first pixel of the span, counted from the row's left edge
    uint16_t length;  // pixels, at least 1
};

class SpriteRuns {
public:
    // The spans of a width × height picture of 16-bit words (0 is transparent), or null
    // when memory for them cannot be had. Width and height at most 65,535.
    static SpriteRuns* Derive(const uint16_t* words, int width, int height);
    ~SpriteRuns();
    SpriteRuns(const SpriteRuns&) = delete;
    SpriteRuns& operator=(const SpriteRuns&) = delete;

    int Height() const { return height; }
    // Row r's spans are [RowBegin(r), RowEnd(r)).
    const OpaqueSpan* RowBegin(int row) const { return spans + rowFirst[row]; }
    const OpaqueSpan* RowEnd(int row) const { return spans + rowFirst[row + 1]; }
    // The arrays themselves, for a drawing loop that keeps them in registers: row r's spans
    // are Spans()[RowFirst()[r]] up to Spans()[RowFirst()[r + 1]].
    const OpaqueSpan* Spans() const { return spans; }
    const uint32_t* RowFirst() const { return rowFirst; }

private:
    SpriteRuns() = default;

    int32_t height = 0;
    uint32_t* rowFirst = nullptr;  // height + 1 indices into spans
    OpaqueSpan* spans = nullptr;   // every row's spans, one row after the other
};
