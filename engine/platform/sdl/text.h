// Text on a 16-bit surface, shared by both backends: UTF-8 text in DejaVu Sans at 14 pixels,
// anti-aliased, drawn over what the surface holds (transparent background), clipped to the
// surface, in any 16-bit channel layout the surface reports (5-6-5, 5-5-5, ...).
// Header-only, so the headless backend uses the very same renderer without linking the SDL
// backend's library.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>

namespace platform::sdl {

constexpr const char* TEXT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int TEXT_FONT_PIXELS = 14;  // em size at 72 dpi, so points are pixels

// Memory to draw text into: width × height pixels of 16 bits, rows pitch bytes apart.
struct TextTarget {
    uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// The shared font, opened on first use and kept for the life of the process; null when the
// font cannot be loaded (then it is not tried again, so a missing font costs nothing per frame).
inline TTF_Font* TextFont() {
    static TTF_Font* const font = []() -> TTF_Font* {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
        return TTF_OpenFont(TEXT_FONT_PATH, TEXT_FONT_PIXELS);
    }();
    return font;
}

// Width and height in pixels of the box the text covers; false when it cannot be measured.
inline bool MeasureText(TTF_Font* font, const char* text, int* width, int* height) {
    if (font == nullptr || text == nullptr) return false;
    if (TTF_SizeUTF8(font, text, width, height) != 0) return false;
    return true;
}

namespace text_detail {

// One colour channel of the target: where it sits in the word and the text's level in it.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;  // largest value the channel holds
    uint32_t level = 0;    // the text colour's value in this channel, 0..maximum
};

inline Channel MakeChannel(uint32_t mask, uint32_t component) {
    Channel channel;
    if (mask == 0) return channel;  // a surface without this channel: nothing to write there
    channel.mask = mask & 0xFFFF;
    channel.shift = __builtin_ctz(channel.mask);
    channel.maximum = channel.mask >> channel.shift;
    channel.level = (component * channel.maximum + 127) / 255;
    return channel;
}

// Mixes the text colour over a pixel with coverage alpha (0..255), channel by channel;
// bits outside the three masks stay as they were.
inline uint16_t Blend(uint16_t word, const Channel (&channels)[3], uint32_t alpha) {
    uint32_t out = word;
    for (const Channel& c : channels) {
        if (c.mask == 0) continue;
        uint32_t below = (word & c.mask) >> c.shift;
        uint32_t mixed = (c.level * alpha + below * (255 - alpha) + 127) / 255;
        out = (out & ~c.mask) | ((mixed << c.shift) & c.mask);
    }
    return static_cast<uint16_t>(out);
}

}  // namespace text_detail

// Draws text with its top-left corner at (x, y), colour packed as r + 256·g + 65536·b.
// Only pixels inside the target change. False when there is no font or no target, or the
// text cannot be rendered; an empty text draws nothing and succeeds.
inline bool DrawTextWithFont(TTF_Font* font, const TextTarget& target, int x, int y, const char* text,
                             uint32_t colour) {
    if (font == nullptr || target.pixels == nullptr || text == nullptr) return false;
    if (*text == '\0') return true;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return false;
    SDL_Surface* glyphs = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {  // SDL_ttf gives ARGB8888 today
        glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (glyphs == nullptr) return false;
    }

    const text_detail::Channel channels[3] = {
        text_detail::MakeChannel(target.redMask, colour & 0xFF),
        text_detail::MakeChannel(target.greenMask, (colour >> 8) & 0xFF),
        text_detail::MakeChannel(target.blueMask, (colour >> 16) & 0xFF),
    };
    // A row never runs past its pitch, whatever width the target claims.
    int64_t width = std::min(target.width, target.pitch / 2);
    // The glyph box clipped to the target, in 64 bits so that far-off positions cannot wrap.
    int64_t left = std::max<int64_t>(0, x), right = std::min<int64_t>(width, int64_t{x} + glyphs->w);
    int64_t top = std::max<int64_t>(0, y), bottom = std::min<int64_t>(target.height, int64_t{y} + glyphs->h);
    auto* base = static_cast<uint8_t*>(static_cast<void*>(target.pixels));
    const auto* source = static_cast<const uint8_t*>(glyphs->pixels);
    for (int64_t row = top; row < bottom; ++row) {
        auto* out = reinterpret_cast<uint16_t*>(base + row * target.pitch);
        const auto* in = reinterpret_cast<const uint32_t*>(source + (row - y) * glyphs->pitch);
        for (int64_t column = left; column < right; ++column) {
            uint32_t alpha = in[column - x] >> 24;  // ARGB8888: coverage in the top byte
            if (alpha != 0) out[column] = text_detail::Blend(out[column], channels, alpha);
        }
    }
    SDL_FreeSurface(glyphs);
    return true;
}

// How wide the text shows when drawn in white over black on a target of these channel
// masks: the column after the rightmost pixel DrawTextWithFont would change at x = 0, or 0
// when it would change none (a channel moves only where the glyph's coverage reaches one
// step of it). -1 when there is no font or the text cannot be rendered.
inline int TextInkWidth(TTF_Font* font, const char* text, uint32_t redMask, uint32_t greenMask,
                        uint32_t blueMask) {
    if (font == nullptr || text == nullptr) return -1;
    if (*text == '\0') return 0;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (glyphs == nullptr) return -1;
    if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyphs);
        if (converted == nullptr) return -1;
        glyphs = converted;
    }
    // The least coverage that lifts white over black by one step in some channel.
    const text_detail::Channel white[3] = {text_detail::MakeChannel(redMask, 255),
                                           text_detail::MakeChannel(greenMask, 255),
                                           text_detail::MakeChannel(blueMask, 255)};
    uint32_t least = 1;
    while (least < 256 && text_detail::Blend(0, white, least) == 0) ++least;
    int width = 0;
    const auto* source = static_cast<const uint8_t*>(glyphs->pixels);
    for (int row = 0; row < glyphs->h; ++row) {
        const auto* in = reinterpret_cast<const uint32_t*>(source + row * glyphs->pitch);
        for (int column = glyphs->w - 1; column >= width; --column)
            if ((in[column] >> 24) >= least) {
                width = column + 1;
                break;
            }
    }
    SDL_FreeSurface(glyphs);
    return width;
}

// The same with the shared font.
inline bool DrawTextOnto(const TextTarget& target, int x, int y, const char* text, uint32_t colour) {
    return DrawTextWithFont(TextFont(), target, x, y, text, colour);
}

}  // namespace platform::sdl
