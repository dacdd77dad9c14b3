// One clipping routine and one row walker serve the four image blitters; each draw purpose
// supplies only a span function (what happens to one visible run of a row). The spans work
// eight pixels at a time with SSE2 where the processor has it and finish row ends one pixel
// at a time; both give the same words. A masked picture with runs is drawn from them
// instead: only its opaque spans, cut to the same clipped part, are copied.
#include "engine/blitters.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/debuglog.h"
#include "engine/image.h"
#include "engine/pixelformat.h"
#include "engine/screen_size.h"
#include "engine/sprite_runs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct Masks {
    uint16_t red, green, blue;
};

struct Format565 {
    static Masks Get() { return {0xF800, 0x07E0, 0x001F}; }
};
struct Format555 {
    static Masks Get() { return {0x7C00, 0x03E0, 0x001F}; }
};
// Any other layout the display reports: masks read once per blit.
struct FormatOfDisplay {
    static Masks Get() {
        return {static_cast<uint16_t>(pixelFormat.redMask), static_cast<uint16_t>(pixelFormat.greenMask),
                static_cast<uint16_t>(pixelFormat.blueMask)};
    }
};

// --- clipping and the row walker -----------------------------------------------------

// The visible part of an image drawn with its top-left at (x, y).
struct Visible {
    int32_t destination;  // pixels from the back surface's first pixel
    int32_t source;       // pixels (and alpha bytes) from the image's first pixel
    int32_t column, row;  // the image's first visible pixel: source = row · w + column
    int32_t width, height;
};

// Cuts the image to the clip rectangle, itself kept inside the back surface. False when
// nothing is visible. Sums are taken in 64 bits so that far-away positions cannot wrap.
bool Clip(int x, int y, int w, int h, Visible* visible) {
    int64_t left = std::max(Zorva.clipLeft, 0);
    int64_t top = std::max(Zorva.clipTop, 0);
    int64_t right = std::min(Zorva.clipRight, Zorva.rowLength - 1);
    int64_t bottom = std::min(Zorva.clipBottom, Zorva.height - 1);
    if (left > right || top > bottom) return false;  // an empty clip rectangle
    int64_t lastX = static_cast<int64_t>(x) + w - 1;
    int64_t lastY = static_cast<int64_t>(y) + h - 1;
    if (lastX < left || right < x || lastY < top || bottom < y) return false;
    int64_t firstX = std::max<int64_t>(x, left);
    int64_t firstY = std::max<int64_t>(y, top);
    visible->destination = Zorva.rowStart[firstY] + static_cast<int32_t>(firstX);
    visible->column = static_cast<int32_t>(firstX - x);
    visible->row = static_cast<int32_t>(firstY - y);
    visible->source = visible->row * w + visible->column;
    visible->width = static_cast<int32_t>(std::min(lastX, right) - firstX + 1);
    visible->height = static_cast<int32_t>(std::min(lastY, bottom) - firstY + 1);
    return true;
}

// Calls span(destination, source, alpha, count) for each visible row, top to bottom.
template <typename Span>
void WalkRows(int x, int y, const Image& image, Span span) {
    Visible visible;
    if (!Clip(x, y, image.width, image.height, &visible)) return;
    uint16_t* destination = Zorva.pixels + visible.destination;
    const uint16_t* source = image.Words() + visible.source;
    const uint8_t* alpha = image.alpha != nullptr ? image.alpha + visible.source : nullptr;
    for (int row = 0; row < visible.height; ++row) {
        span(destination, source, alpha, visible.width);
        destination += Zorva.rowLength;
        source += image.width;
        if (alpha != nullptr) alpha += image.width;
    }
}

// --- spans ------------------------------------------------------------------------------

void PlainSpan(uint16_t* d, const uint16_t* s, const uint8_t*, int n) {
    std::memcpy(d, s, static_cast<size_t>(n) * 2);
}

// A picture this large pushes most of the processor's cache out anyway: its rows are copied
// with stores that go straight to memory and leave the cache to the sprites drawn next.
constexpr int64_t STREAM_MIN_WORDS = 256 * 1024;

void StreamSpan(uint16_t* d, const uint16_t* s, const uint8_t*, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Word by word until the destination is 16-byte aligned, as streaming stores need.
    for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 15) != 0; ++i) d[i] = s[i];
    for (; i + 32 <= n; i += 32) {
        const __m128i* from = reinterpret_cast<const __m128i*>(s + i);
        __m128i* to = reinterpret_cast<__m128i*>(d + i);
        __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
        __m128i c = _mm_loadu_si128(from + 2), e = _mm_loadu_si128(from + 3);
        _mm_stream_si128(to, a);
        _mm_stream_si128(to + 1, b);
        _mm_stream_si128(to + 2, c);
        _mm_stream_si128(to + 3, e);
    }
    for (; i + 8 <= n; i += 8)
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    if (i < n) std::memcpy(d + i, s + i, static_cast<size_t>(n - i) * 2);
}

void MaskedSpan(uint16_t* d, const uint16_t* s, const uint8_t*, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i hole = _mm_cmpeq_epi16(source, zero);  // all ones where the source is transparent
        int holes = _mm_movemask_epi8(hole);
        if (holes == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        // Where there is a hole the source is 0, so OR-ing it onto the kept destination
        // changes nothing; elsewhere the kept destination is 0 and the source shows.
        if (holes != 0) source = _mm_or_si128(source, _mm_and_si128(hole, _mm_loadu_si128(out)));
        _mm_storeu_si128(out, source);
    }
#endif
    for (; i < n; ++i)
        if (s[i] != 0) d[i] = s[i];
}

// d·t/256 per channel, plus the premultiplied source; skipped where t = 255. Each scaled
// channel is cut to its mask: below a channel lie the bits of its neighbour. (Blue, lowest
// on 5-6-5 and 5-5-5 displays, needs no cut there; layouts with blue on top do.)
inline uint16_t AlphaPixel(uint16_t d, uint16_t s, uint32_t t, Masks m) {
    uint32_t blended = (((d & m.blue) * t) >> 8) & m.blue;
    blended |= (((d & m.green) * t) >> 8) & m.green;
    blended |= (((d & m.red) * t) >> 8) & m.red;
    return static_cast<uint16_t>(blended + s);
}

inline void AlphaSpan(uint16_t* d, const uint16_t* s, const uint8_t* t, int n, Masks m) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i transparent = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i red = _mm_set1_epi16(static_cast<short>(m.red));
    const __m128i green = _mm_set1_epi16(static_cast<short>(m.green));
    const __m128i blue = _mm_set1_epi16(static_cast<short>(m.blue));
    for (; i + 8 <= n; i += 8) {
        __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i));
        // Low eight bytes all 255: eight fully transparent pixels, nothing to do.
        __m128i skip8 = _mm_cmpeq_epi8(bytes, transparent);
        if ((_mm_movemask_epi8(skip8) & 0xFF) == 0xFF) continue;
        // Each 16-bit lane gets t << 8: interleaving zero bytes below the alpha bytes.
        __m128i t8 = _mm_unpacklo_epi8(zero, bytes);
        __m128i skip = _mm_unpacklo_epi8(skip8, skip8);  // lanes where t = 255
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        __m128i dest = _mm_loadu_si128(out);
        // mulhi(c, t << 8) = (c·t·256) >> 16 = (c·t) >> 8 exactly, for a channel c in place.
        __m128i b = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(dest, blue), t8), blue);
        __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(dest, green), t8), green);
        __m128i r = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(dest, red), t8), red);
        __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i blended = _mm_add_epi16(_mm_or_si128(_mm_or_si128(b, g), r), source);  // wraps at 65,536
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(skip, dest), _mm_andnot_si128(skip, blended)));
    }
#endif
    for (; i < n; ++i)
        if (t[i] != 255) d[i] = AlphaPixel(d[i], s[i], t[i], m);
}

// Channel sums saturated at each channel's maximum, so no carry reaches a neighbour.
inline uint16_t AddPixel(uint16_t d, uint16_t s, Masks m) {
    uint32_t sum = std::min<uint32_t>((d & m.blue) + (s & m.blue), m.blue);
    sum |= std::min<uint32_t>((d & m.green) + (s & m.green), m.green);
    sum |= std::min<uint32_t>((d & m.red) + (s & m.red), m.red);
    return static_cast<uint16_t>(sum);
}

#if defined(__SSE2__)
// min(a, limit) for unsigned lanes: a minus the part of a above limit.
inline __m128i MinU16(__m128i a, __m128i limit) { return _mm_sub_epi16(a, _mm_subs_epu16(a, limit)); }

// Saturating add of one channel; adds_epu16 stops a top channel's sum from wrapping.
inline __m128i AddChannel(__m128i d, __m128i s, __m128i mask) {
    return MinU16(_mm_adds_epu16(_mm_and_si128(d, mask), _mm_and_si128(s, mask)), mask);
}
#endif

inline void AddSpan(uint16_t* d, const uint16_t* s, const uint8_t* t, int n, Masks m) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i transparent = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i red = _mm_set1_epi16(static_cast<short>(m.red));
    const __m128i green = _mm_set1_epi16(static_cast<short>(m.green));
    const __m128i blue = _mm_set1_epi16(static_cast<short>(m.blue));
    for (; i + 8 <= n; i += 8) {
        __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i));
        __m128i skip8 = _mm_cmpeq_epi8(bytes, transparent);
        if ((_mm_movemask_epi8(skip8) & 0xFF) == 0xFF) continue;
        __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Lanes left alone: transparency 255 or a black source.
        __m128i skip = _mm_or_si128(_mm_unpacklo_epi8(skip8, skip8), _mm_cmpeq_epi16(source, zero));
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        __m128i dest = _mm_loadu_si128(out);
        __m128i sum =
            _mm_or_si128(_mm_or_si128(AddChannel(dest, source, blue), AddChannel(dest, source, green)),
                         AddChannel(dest, source, red));
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(skip, dest), _mm_andnot_si128(skip, sum)));
    }
#endif
    for (; i < n; ++i)
        if (t[i] != 255 && s[i] != 0) d[i] = AddPixel(d[i], s[i], m);
}

// --- the image routines of the table --------------------------------------------------

void PlainBlit(int x, int y, const Image& image) {
    if (static_cast<int64_t>(image.PixelCount()) < STREAM_MIN_WORDS) {
        WalkRows(x, y, image, PlainSpan);
        return;
    }
    WalkRows(x, y, image, StreamSpan);
#if defined(__SSE2__)
    _mm_sfence();  // the streamed rows are in memory before anything else touches them
#endif
}

// Copies n ≥ 1 words. Sprite spans are mostly a few dozen words, too short for a library
// copy to pay for its call. Each length class copies a block from the span's start and one
// ending at its end, which overlap unless the span is twice the block: no loop and no
// word-by-word tail, and a row's length class rarely changes from the row above.
inline void CopyWords(uint16_t* d, const uint16_t* s, int n) {
#if defined(__SSE2__)
    auto copy8 = [](uint16_t* to, const uint16_t* from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    };
    if (n >= 16) {
        if (n > 64) {
            std::memcpy(d, s, static_cast<size_t>(n) * 2);
        } else if (n >= 32) {
            copy8(d, s);
            copy8(d + 8, s + 8);
            copy8(d + 16, s + 16);
            copy8(d + 24, s + 24);
            copy8(d + n - 32, s + n - 32);
            copy8(d + n - 24, s + n - 24);
            copy8(d + n - 16, s + n - 16);
            copy8(d + n - 8, s + n - 8);
        } else {
            copy8(d, s);
            copy8(d + 8, s + 8);
            copy8(d + n - 16, s + n - 16);
            copy8(d + n - 8, s + n - 8);
        }
        return;
    }
    if (n >= 8) {
        copy8(d, s);
        copy8(d + n - 8, s + n - 8);
        return;
    }
#else
    if (n >= 8) {
        std::memcpy(d, s, static_cast<size_t>(n) * 2);
        return;
    }
#endif
    if (n >= 4) {
        uint64_t first, last;
        std::memcpy(&first, s, 8);
        std::memcpy(&last, s + n - 4, 8);
        std::memcpy(d, &first, 8);
        std::memcpy(d + n - 4, &last, 8);
    } else if (n >= 2) {
        uint32_t first, last;
        std::memcpy(&first, s, 4);
        std::memcpy(&last, s + n - 2, 4);
        std::memcpy(d, &first, 4);
        std::memcpy(d + n - 2, &last, 4);
    } else {
        d[0] = s[0];
    }
}

// The opaque spans of the visible rows; with `cut`, each span is first cut to the visible
// columns [left, right), which a picture drawn whole across never needs. Everything the
// loop reads is held in locals: the copies' stores may alias any memory, so fields would
// be read again after each span.
template <bool cut>
void CopyRuns(const Visible& visible, const Image& image, const SpriteRuns& runs) {
    const int left = visible.column, right = left + visible.width;
    uint16_t* const screen = Zorva.pixels;
    const int64_t pitch = Zorva.rowLength, width = image.width;
    const OpaqueSpan* const spans = runs.Spans();
    const uint32_t* const rowFirst = runs.RowFirst();
    // Offsets of the row's column 0 on the screen and in the picture; the screen's may lie
    // before its first pixel, but only visible columns are ever added to it.
    int64_t rowOnScreen = static_cast<int64_t>(visible.destination) - left;
    const uint16_t* rowInImage = image.Words() + visible.row * width;
    for (int row = visible.row, last = visible.row + visible.height; row < last; ++row) {
        for (const OpaqueSpan *span = spans + rowFirst[row], *end = spans + rowFirst[row + 1]; span != end;
             ++span) {
            int first = span->start, after = span->start + span->length;
            if (cut) {
                if (after <= left) continue;
                if (first >= right) break;  // the spans go left to right
                first = std::max(first, left);
                after = std::min(after, right);
            }
            CopyWords(screen + (rowOnScreen + first), rowInImage + first, after - first);
        }
        rowOnScreen += pitch;
        rowInImage += width;
    }
}

}  // namespace

void DrawMaskedByPixels(int x, int y, const Image& image) { WalkRows(x, y, image, MaskedSpan); }

void DrawMaskedByRuns(int x, int y, const Image& image) {
    const SpriteRuns* runs = image.Runs();
    Visible visible;
    if (runs == nullptr || !Clip(x, y, image.width, image.height, &visible)) return;
    if (visible.width == image.width)
        CopyRuns<false>(visible, image, *runs);
    else
        CopyRuns<true>(visible, image, *runs);
}

namespace {

void MaskedBlit(int x, int y, const Image& image) {
    if (image.Runs() != nullptr)
        DrawMaskedByRuns(x, y, image);
    else
        DrawMaskedByPixels(x, y, image);
}

template <typename Format>
void AlphaBlit(int x, int y, const Image& image) {
    Masks masks = Format::Get();
    WalkRows(x, y, image, [masks](uint16_t* d, const uint16_t* s, const uint8_t* t, int n) {
        AlphaSpan(d, s, t, n, masks);
    });
}

template <typename Format>
void AddBlit(int x, int y, const Image& image) {
    Masks masks = Format::Get();
    WalkRows(x, y, image, [masks](uint16_t* d, const uint16_t* s, const uint8_t* t, int n) {
        AddSpan(d, s, t, n, masks);
    });
}

// --- points, lines and circles -------------------------------------------------------

// Skips points outside the back surface.
void PixelRoutine(int x, int y, uint16_t colour) {
    if (x < 0 || y < 0 || x >= Zorva.rowLength || y >= Zorva.height) return;
    Zorva.pixels[Zorva.rowStart[y] + x] = colour;
}

// Plots a point of a line or circle: strictly inside the game screen and on the surface.
inline void PlotInScreen(int64_t x, int64_t y, uint16_t colour) {
    int64_t right = std::min(SCREEN_WIDTH, Zorva.rowLength);
    int64_t bottom = std::min(SCREEN_HEIGHT, Zorva.height);
    if (x > 0 && y > 0 && x < right && y < bottom) Zorva.pixels[Zorva.rowStart[y] + x] = colour;
}

// Bresenham; error terms in 64 bits so that any int end points are safe.
void LineRoutine(int x1, int y1, int x2, int y2, uint16_t colour) {
    int64_t dx = std::abs(static_cast<int64_t>(x2) - x1);
    int64_t dy = std::abs(static_cast<int64_t>(y2) - y1);
    int sx = x2 < x1 ? -1 : 1;
    int sy = y2 < y1 ? -1 : 1;
    int64_t x = x1, y = y1;
    if (dx < dy) {
        int64_t e = 2 * dx - dy;
        for (int64_t i = 0; i <= dy; ++i) {
            PlotInScreen(x, y, colour);
            if (e > 0) {
                x += sx;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
            y += sy;
        }
    } else {
        int64_t e = 2 * dy - dx;
        for (int64_t i = 0; i <= dx; ++i) {
            PlotInScreen(x, y, colour);
            x += sx;
            if (e > 0) {
                y += sy;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
        }
    }
}

void PlotEight(int64_t cx, int64_t cy, int64_t x, int64_t y, uint16_t colour) {
    PlotInScreen(cx + x, cy + y, colour);
    PlotInScreen(cx - x, cy + y, colour);
    PlotInScreen(cx + x, cy - y, colour);
    PlotInScreen(cx - x, cy - y, colour);
    PlotInScreen(cx + y, cy + x, colour);
    PlotInScreen(cx - y, cy + x, colour);
    PlotInScreen(cx + y, cy - x, colour);
    PlotInScreen(cx - y, cy - x, colour);
}

// Midpoint circle.
void CircleRoutine(int centreX, int centreY, int radius, uint16_t colour) {
    int64_t x = 0, y = radius;
    int64_t d = 1 - static_cast<int64_t>(radius);
    PlotEight(centreX, centreY, x, y, colour);
    while (y > x) {
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
        PlotEight(centreX, centreY, x, y, colour);
    }
}

// --- checks shared by the WinDX operations -------------------------------------------

// A missing image or one of another purpose: status 33 and the error box.
bool HasPurpose(const Image* image, int purpose) {
    if (image != nullptr && image->purpose == purpose) return true;
    Zorva.ReportError(IMAGEUSE_FAILED);
    return false;
}

// Something to draw, prepared in 16 bits, onto a locked surface.
bool CanDraw(const Image& image, bool needsAlpha) {
    return image.pixels != nullptr && (image.format & FORMAT_16BIT) &&
           (!needsAlpha || image.alpha != nullptr) && Zorva.pixels != nullptr;
}

}  // namespace

void InstallDrawRoutines(DrawRoutines* routines) {
    routines->circle = CircleRoutine;
    routines->line = LineRoutine;
    routines->pixel = PixelRoutine;
    routines->plain = PlainBlit;
    routines->masked = MaskedBlit;
    const PixelFormat& f = pixelFormat;
    if (f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F) {
        routines->alpha = AlphaBlit<Format565>;
        routines->additive = AddBlit<Format565>;
    } else if (f.redMask == 0x7C00 && f.greenMask == 0x03E0 && f.blueMask == 0x001F) {
        routines->alpha = AlphaBlit<Format555>;
        routines->additive = AddBlit<Format555>;
    } else {
        routines->alpha = AlphaBlit<FormatOfDisplay>;
        routines->additive = AddBlit<FormatOfDisplay>;
    }
}

int WinDX::DrawPlain(int x, int y, const Image* image) {
    if (!HasPurpose(image, DRAW_PLAIN)) return 0;
    if (CanDraw(*image, false) && routines.plain != nullptr) routines.plain(x, y, *image);
    return 1;
}

int WinDX::DrawMasked(int x, int y, const Image* image) {
    if (!HasPurpose(image, DRAW_MASKED)) return 0;
    if (CanDraw(*image, false) && routines.masked != nullptr) routines.masked(x, y, *image);
    return 1;
}

int WinDX::DrawAlpha(int x, int y, const Image* image) {
    if (!HasPurpose(image, DRAW_ALPHA)) return 0;
    if (CanDraw(*image, true) && routines.alpha != nullptr) routines.alpha(x, y, *image);
    return 1;
}

int WinDX::DrawAdd(int x, int y, const Image* image) {
    if (!HasPurpose(image, DRAW_ADD)) return 0;
    if (CanDraw(*image, true) && routines.additive != nullptr) routines.additive(x, y, *image);
    return 1;
}

int WinDX::DrawTiled(int offsetX, int offsetY, const Image* image) {
    if (!HasPurpose(image, DRAW_PLAIN)) return 0;
    if (!CanDraw(*image, false) || routines.plain == nullptr) return 1;
    int w = image->width, h = image->height;
    // Non-negative remainders: the top-left copy starts at (-ox, -oy).
    int ox = ((offsetX % w) + w) % w;
    int oy = ((offsetY % h) + h) % h;
    for (int top = -oy; top < height; top += h)
        for (int left = -ox; left < rowLength; left += w) routines.plain(left, top, *image);
    return 1;
}

int WinDX::DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b) {
    if (pixels != nullptr && routines.line != nullptr) routines.line(x1, y1, x2, y2, DisplayColour(r, g, b));
    return 1;
}

int WinDX::DrawCircle(int centreX, int centreY, int radius, int r, int g, int b) {
    if (pixels != nullptr && routines.circle != nullptr)
        routines.circle(centreX, centreY, radius, DisplayColour(r, g, b));
    return 1;
}

int WinDX::DrawPixel(int x, int y, int r, int g, int b) {
    if (pixels != nullptr && routines.pixel != nullptr) routines.pixel(x, y, DisplayColour(r, g, b));
    return 1;
}

void WinDX::FillRectangle(int x1, int y1, int x2, int y2, int r, int g, int b) {
    if (pixels == nullptr) return;
    const uint16_t colour = DisplayColour(r, g, b);
    int left = std::max(x1, 0), right = std::min(x2, rowLength - 1);
    int top = std::max(y1, 0), bottom = std::min(y2, height - 1);
    if (left > right) return;  // nothing of the rectangle lies on the surface
    for (int y = top; y <= bottom; ++y)
        std::fill(pixels + rowStart[y] + left, pixels + rowStart[y] + right + 1, colour);
}

int WinDX::ClearScreen() {
    if (pixels == nullptr) return 0;
    // The rows lie back to back, one row length apart: one block.
    std::memset(pixels, 0, static_cast<size_t>(rowLength) * 2 * height);
    return height;
}

void WinDX::SetClip(int left, int top, int right, int bottom) {
    clipLeft = left;
    clipTop = top;
    clipRight = right;
    clipBottom = bottom;
}

void WinDX::SetTextRGB(int r, int g, int b) {
    textRed = r & 0xFF;  // modulo 256, non-negative
    textGreen = g & 0xFF;
    textBlue = b & 0xFF;
    textColour = textRed + 256 * textGreen + 65536 * textBlue;
}

int WinDX::TextWidth(const char* text) {
    if (backSurface == nullptr || text == nullptr) return 0;
    return std::max(platform::Current().MeasureSurfaceText(backSurface, text), 0);
}

int WinDX::DrawText(int x, int y, const char* text) {
    if (!platform::Current().DrawSurfaceText(backSurface, x, y, text, static_cast<uint32_t>(textColour))) {
        debugLog.Write("WinDX::DrawText: Unable to get device context handle.\n", "");
        return 0;
    }
    return 1;
}
